// The bridge to Android classes: the vibrator service, its effects, the API level and the
// system settings, as the game's device services call them. JNI on Android, a host one elsewhere.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/EngineContext.h"

namespace engine {

/// One argument of a VibrationEffect factory call: Java long, int, long[] or int[].
using AndroidEffectArgument =
    std::variant<std::int64_t, std::int32_t, std::vector<std::int64_t>, std::vector<std::int32_t>>;

/// Main thread only. Calls are synchronous. Implementations never throw: a call that cannot
/// be made is logged and dropped, and queries answer with their fallback value.
class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  /// android.os.Build.VERSION.SDK_INT, or -1 when it cannot be read (callers then use the
  /// calls that exist on every level).
  virtual int GetApiLevel() = 0;
  /// android.os.VibrationEffect.DEFAULT_AMPLITUDE (-1 on Android), or -1 when unreadable.
  virtual int GetDefaultAmplitude() = 0;
  /// Vibrator.hasVibrator(); false when unknown.
  virtual bool HasVibrator() = 0;
  /// Vibrator.hasAmplitudeControl(); only exists from API level 26 on, false when unknown.
  virtual bool HasAmplitudeControl() = 0;

  /// Vibrator.vibrate(long): the call of every API level, with no amplitude.
  virtual void Vibrate(std::int64_t milliseconds) = 0;
  /// Vibrator.vibrate(long[], int): pattern of off/on durations; repeat is the index to loop
  /// from, or -1 to play once.
  virtual void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) = 0;
  /// Vibrator.vibrate(VibrationEffect.createOneShot(milliseconds, amplitude)); API level 26 on.
  /// amplitude is 1..255, or the default amplitude.
  virtual void VibrateOneShot(std::int64_t milliseconds, int amplitude) = 0;
  /// Vibrator.vibrate(VibrationEffect.<factory>(arguments...)) for any static factory of the
  /// effect class (createWaveform, createPredefined, ...); API level 26 on.
  virtual void VibrateEffect(const std::string& factory, const std::vector<AndroidEffectArgument>& arguments) = 0;
  /// Vibrator.cancel().
  virtual void Cancel() = 0;

  /// android.provider.Settings.System.getInt(activity.getContentResolver(), name): an integer
  /// system setting such as "accelerometer_rotation" (1 while the device's auto-rotation is
  /// on). None when it cannot be read: no such setting, no activity, or a Java exception.
  virtual std::optional<int> GetSystemSettingInt(const std::string& name) = 0;

  /// android.provider.Settings.Global.getFloat(activity.getContentResolver(), name): a decimal
  /// global setting such as "animator_duration_scale" (0 while the player has switched the
  /// system's animations off). None when it cannot be read, and on a bridge without Android.
  virtual std::optional<float> GetGlobalSettingFloat(const std::string& /*name*/) { return std::nullopt; }

  /// Activity.setRequestedOrientation(ActivityInfo.SCREEN_ORIENTATION_*): how the activity may
  /// turn. Does nothing on a bridge without an activity.
  virtual void SetRequestedOrientation(int /*orientation*/) {}

  /// Pixels of the window's left, top, right and bottom edges that the display cutout, the
  /// rounded corners or the system bars cover, as the activity reports them; none without an
  /// activity (the whole window is then taken as safe).
  virtual std::optional<std::array<int, 4>> GetSafeAreaInsets() { return std::nullopt; }
  /// PowerManager.isPowerSaveMode() of the "power" service: the device's battery saver is on.
  /// None when it cannot be read (no activity, no service, a Java exception).
  virtual std::optional<bool> IsPowerSaveMode() { return std::nullopt; }

  /// The bridge the program uses, or null before the program installed one.
  static AndroidBridge* Current() { return EngineContext::Current().Get<Installed>().bridge; }
  /// Installs the bridge (null removes it). The caller keeps ownership and must keep it alive
  /// while it is current.
  static void SetCurrent(AndroidBridge* bridge) {
    EngineContext::Current().Get<Installed>().bridge = bridge;
    ++generation_;
  }
  /// Changes at every SetCurrent, so callers that cache answers of the bridge can tell that
  /// they came from another one.
  static std::uint64_t Generation() { return generation_; }

 private:
  struct Installed {
    AndroidBridge* bridge = nullptr;
  };
  // One count for the process: a cache made in one context never matches another's bridge.
  static inline std::uint64_t generation_ = 1;
};

}  // namespace engine
