// The game's entry point for haptic feedback: turns a strength into a one-shot vibration,
// drops requests that come too soon after an equal or stronger one, and obeys the user switch.
#pragma once

#include <cstdint>

#include "engine/core/EngineContext.h"
#include "toolkit/vibration/VibrationType.h"

namespace TAMRIK::PellorToolkit::Vibration {

/// The tuning and the last vibration, per engine context.
struct VibrationSettings {
  bool Enabled = true;
  float MinDelay = 0.1f;
  std::int64_t AndroidSmallLen = 25;
  std::int32_t AndroidSmallAmplitude = 64;
  std::int64_t AndroidMediumLen = 100;
  std::int32_t AndroidMediumAmplitude = 128;
  std::int64_t AndroidBigLen = 300;
  std::int32_t AndroidBigAmplitude = -1;
  bool LogEnabled = true;
  float lastVibrationFrameTime = -1;
  VibrationType lastVibrationType = VibrationType::SMALL;
};

/// Static, main thread only. The tuning fields may be changed at any time; the settings
/// overwrite Enabled at start-up and whenever the user flips the switch.
class VibrationManager {
 public:
  /// Plays type unless vibration is off, or unless less than MinDelay seconds of game time
  /// passed since the last played vibration and that one was at least as strong. A stronger
  /// request always plays. Dropped requests do not move the timer.
  static void Vibrate(VibrationType type);

  static constexpr engine::ContextField<&VibrationSettings::Enabled> Enabled{};
  /// Seconds of game time (Time::time) that must pass before an equal or weaker request plays.
  static constexpr engine::ContextField<&VibrationSettings::MinDelay> MinDelay{};
  static constexpr engine::ContextField<&VibrationSettings::AndroidSmallLen> AndroidSmallLen{};
  static constexpr engine::ContextField<&VibrationSettings::AndroidSmallAmplitude> AndroidSmallAmplitude{};
  static constexpr engine::ContextField<&VibrationSettings::AndroidMediumLen> AndroidMediumLen{};
  static constexpr engine::ContextField<&VibrationSettings::AndroidMediumAmplitude> AndroidMediumAmplitude{};
  static constexpr engine::ContextField<&VibrationSettings::AndroidBigLen> AndroidBigLen{};
  /// -1 is Android's default amplitude.
  static constexpr engine::ContextField<&VibrationSettings::AndroidBigAmplitude> AndroidBigAmplitude{};
  /// Writes an info line for every decision (played, ignored, disabled).
  static constexpr engine::ContextField<&VibrationSettings::LogEnabled> LogEnabled{};
  /// Game time of the last played vibration; -1 so that the first request always plays.
  static constexpr engine::ContextField<&VibrationSettings::lastVibrationFrameTime> lastVibrationFrameTime{};
  static constexpr engine::ContextField<&VibrationSettings::lastVibrationType> lastVibrationType{};
};

}  // namespace TAMRIK::PellorToolkit::Vibration
