// The Android vibrator service as the toolkit uses it: one-shots and waveforms as vibration
// effects from API level 26 on, and the old vibrate calls (no amplitude) below it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/AndroidBridge.h"

/// Static, main thread only; every call goes through engine::AndroidBridge::Current(). The API
/// level, the default amplitude and the two capability answers are read once and kept; they
/// are read again only after another bridge is installed. Without a bridge, calls do nothing
/// (a warning says so once) and the API level is -1. An unreadable API level is -1, which
/// selects the old calls.
class AndroidVibrationManager {
 public:
  /// Always true: every Android device takes the calls (one without a vibrator ignores them).
  static bool IsSupport() { return true; }
  /// android.os.Build.VERSION.SDK_INT.
  static int getSDKInt();
  /// VibrationEffect.DEFAULT_AMPLITUDE.
  static int GetDefaultAmplitude();

  /// A one-shot at the default amplitude.
  static void CreateOneShot(std::int64_t milliseconds);
  /// A one-shot; below API level 26 the amplitude is dropped.
  static void CreateOneShot(std::int64_t milliseconds, std::int32_t amplitude);
  /// timings alternate off and on durations; repeat is the index to loop from, or -1.
  static void CreateWaveform(const std::vector<std::int64_t>& timings, std::int32_t repeat);
  /// Below API level 26 the amplitudes are dropped.
  static void CreateWaveform(const std::vector<std::int64_t>& timings, const std::vector<std::int32_t>& amplitudes,
                             std::int32_t repeat);
  /// Vibrates with VibrationEffect.<function>(args...). No API level check: the caller picks a
  /// factory that the device has.
  static void CreateVibrationEffect(const std::string& function,
                                    const std::vector<engine::AndroidEffectArgument>& args);

  static void OldVibrate(std::int64_t milliseconds);
  static void OldVibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat);

  static bool HasVibrator();
  /// False below API level 26, where the call does not exist.
  static bool HasAmplituideControl();
  static void Cancel();

 private:
  static engine::AndroidBridge* Bridge();
};
