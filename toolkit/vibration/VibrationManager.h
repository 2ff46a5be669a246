// The game's entry point for haptic feedback: turns a strength into a one-shot vibration,
// drops requests that come too soon after an equal or stronger one, and obeys the user switch.
#pragma once

#include <cstdint>

#include "toolkit/vibration/VibrationType.h"

namespace TAMRIK::PellorToolkit::Vibration {

/// Static, main thread only. The tuning fields may be changed at any time; the settings
/// overwrite Enabled at start-up and whenever the user flips the switch.
class VibrationManager {
 public:
  /// Plays type unless vibration is off, or unless less than MinDelay seconds of game time
  /// passed since the last played vibration and that one was at least as strong. A stronger
  /// request always plays. Dropped requests do not move the timer.
  static void Vibrate(VibrationType type);

  static inline bool Enabled = true;
  /// Seconds of game time (Time::time) that must pass before an equal or weaker request plays.
  static inline float MinDelay = 0.1f;
  static inline std::int64_t AndroidSmallLen = 25;
  static inline std::int32_t AndroidSmallAmplitude = 64;
  static inline std::int64_t AndroidMediumLen = 100;
  static inline std::int32_t AndroidMediumAmplitude = 128;
  static inline std::int64_t AndroidBigLen = 300;
  /// -1 is Android's default amplitude.
  static inline std::int32_t AndroidBigAmplitude = -1;
  /// Writes an info line for every decision (played, ignored, disabled).
  static inline bool LogEnabled = true;

  /// Game time of the last played vibration; -1 so that the first request always plays.
  static inline float lastVibrationFrameTime = -1;
  static inline VibrationType lastVibrationType = VibrationType::SMALL;
};

}  // namespace TAMRIK::PellorToolkit::Vibration
