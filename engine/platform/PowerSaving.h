// Battery mode: whether frames should be made lighter (a lower frame rate, no shadows, no
// anti-aliasing) because the player asked for it or the device is saving power, and why.
#pragma once

#include <optional>
#include <string>

#include "engine/core/EngineContext.h"

namespace engine {

/// What turned battery mode on, first match wins in this order.
enum class PowerSavingReason { None, CommandLine, Setting, DeviceSaver, LowBattery };

/// What the device says about its power, as far as it can tell.
struct DevicePower {
  /// The system's power-saving mode (Android's battery saver); none when unknown.
  std::optional<bool> saverOn;
  /// Running on the battery, not on a charger or mains power.
  bool onBattery = false;
  /// Charge left, 0 to 100; none when unknown.
  std::optional<int> percent;
};

/// What battery mode is decided from.
struct PowerSavingState {
  bool commandLine = false;
  bool setting = false;
  DevicePower device;
};

/// Main thread only.
class PowerSaving {
 public:
  /// Below this charge on the battery, the device counts as saving power.
  static constexpr int kLowBatteryPercent = 20;
  /// The frame rate battery mode holds frames to.
  static constexpr int kFrameRate = 30;

  /// The player's requests: the command line's --battery and the settings switch.
  static void SetCommandLine(bool on) { S().commandLine = on; }
  static void SetSetting(bool on) { S().setting = on; }
  static bool Setting() { return S().setting; }
  /// The device's latest answer (see ProbeDevice).
  static void SetDevice(const DevicePower& power) { S().device = power; }

  static bool Active() { return Reason() != PowerSavingReason::None; }
  static PowerSavingReason Reason();
  /// For the log: "--battery", "the settings switch", "the device's power saving mode",
  /// "the battery at 15%".
  static std::string ReasonText();

  /// Asks the device: on Android its power-saving mode through the Android bridge, elsewhere
  /// SDL's power information (the battery's state and charge).
  static DevicePower ProbeDevice();

  static void Reset() { S() = PowerSavingState{}; }

 private:
  static PowerSavingState& S() { return EngineContext::Current().Get<PowerSavingState>(); }
};

}  // namespace engine
