// Battery mode's reasons and the device's power as Android or SDL report it.
#include "engine/platform/PowerSaving.h"

#include <SDL.h>

#include "engine/core/PlatformTarget.h"
#include "engine/platform/AndroidBridge.h"

namespace engine {

PowerSavingReason PowerSaving::Reason() {
  if (S().commandLine) return PowerSavingReason::CommandLine;
  if (S().setting) return PowerSavingReason::Setting;
  if (S().device.saverOn.value_or(false)) return PowerSavingReason::DeviceSaver;
  if (S().device.onBattery && S().device.percent && *S().device.percent < kLowBatteryPercent)
    return PowerSavingReason::LowBattery;
  return PowerSavingReason::None;
}

std::string PowerSaving::ReasonText() {
  switch (Reason()) {
    case PowerSavingReason::CommandLine:
      return "--battery";
    case PowerSavingReason::Setting:
      return "the settings switch";
    case PowerSavingReason::DeviceSaver:
      return "the device's power saving mode";
    case PowerSavingReason::LowBattery:
      return "the battery at " + std::to_string(*S().device.percent) + "%";
    case PowerSavingReason::None:
      break;
  }
  return "nothing";
}

DevicePower PowerSaving::ProbeDevice() {
  DevicePower power;
#if RUNNER_PLATFORM_ANDROID
  // The phone's own battery saver says what the player wants; its charge level is left to it.
  if (AndroidBridge* bridge = AndroidBridge::Current()) power.saverOn = bridge->IsPowerSaveMode();
#else
  // A laptop has no saver the game can read: a battery running low stands for one.
  int percent = -1;
  const SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
  power.onBattery = state == SDL_POWERSTATE_ON_BATTERY;
  if (percent >= 0) power.percent = percent;
#endif
  return power;
}

}  // namespace engine
