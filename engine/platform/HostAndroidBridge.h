// The bridge to Android classes on desktop builds: every vibration request is logged and, when
// a game controller is connected, played as a rumble so haptics can be felt while testing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AndroidBridge.h"

struct _SDL_GameController;

namespace engine {

/// Logs "Android bridge: ..." info lines. Rumbles only when the program initialised SDL's game
/// controller subsystem; it never initialises SDL itself, so headless runs stay device-free.
class HostAndroidBridge : public AndroidBridge {
 public:
  /// apiLevel is what GetApiLevel reports: 0 (the default) makes callers take the calls of
  /// old Android versions; 26 or more lets them use vibration effects and amplitudes.
  explicit HostAndroidBridge(int apiLevel = 0);
  ~HostAndroidBridge() override;
  HostAndroidBridge(const HostAndroidBridge&) = delete;
  HostAndroidBridge& operator=(const HostAndroidBridge&) = delete;

  void SetApiLevel(int apiLevel) { apiLevel_ = apiLevel; }

  int GetApiLevel() override { return apiLevel_; }
  int GetDefaultAmplitude() override { return -1; }
  bool HasVibrator() override { return true; }
  bool HasAmplitudeControl() override { return apiLevel_ >= 26; }

  void Vibrate(std::int64_t milliseconds) override;
  void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override;
  void VibrateOneShot(std::int64_t milliseconds, int amplitude) override;
  void VibrateEffect(const std::string& factory, const std::vector<AndroidEffectArgument>& arguments) override;
  void Cancel() override;
  /// A desktop has no Android settings: always none.
  std::optional<int> GetSystemSettingInt(const std::string& name) override;

 private:
  /// Rumbles the first connected controller; amplitude 1..255, or negative for the default.
  void Rumble(std::int64_t milliseconds, int amplitude);
  _SDL_GameController* Controller();

  int apiLevel_;
  _SDL_GameController* controller_ = nullptr;
};

}  // namespace engine
