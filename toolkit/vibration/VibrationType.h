// The strengths of a one-shot vibration, ordered so that a higher value is a stronger one:
// the delay rule of VibrationManager compares them.
#pragma once

#include <cstdint>
#include <string>

namespace TAMRIK::PellorToolkit::Vibration {

enum class VibrationType : std::int32_t { SMALL = 0, MEDIUM = 1, BIG = 2 };

/// "SMALL", "MEDIUM", "BIG", or the number for a value outside the three.
inline std::string VibrationTypeName(VibrationType type) {
  switch (type) {
    case VibrationType::SMALL:
      return "SMALL";
    case VibrationType::MEDIUM:
      return "MEDIUM";
    case VibrationType::BIG:
      return "BIG";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace TAMRIK::PellorToolkit::Vibration
