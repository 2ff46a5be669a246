// API-level choice between vibration effects and the old vibrator calls, with the answers of
// the bridge cached per installed bridge.
#include "toolkit/vibration/AndroidVibrationManager.h"

#include <optional>

#include "engine/core/Log.h"

namespace {

// The first level that has VibrationEffect and Vibrator.hasAmplitudeControl.
constexpr int kEffectsApiLevel = 26;

// An empty optional means the question has not been asked yet, which keeps it apart from a stored
// false or -1.
struct Cached {
  std::uint64_t bridgeGeneration = 0;
  std::optional<int> _sdkInt;
  std::optional<int> defaultAmplitude;
  std::optional<bool> _hasVibrator;
  std::optional<bool> _hasAmplitudeControl;
  bool warnedNoBridge = false;
};

// Callers keep the returned reference while nested calls come back here; it stays valid because a
// reset assigns into the same static object.
Cached& Cache() {
  static Cached cache;
  // Answers of a previous bridge (another device, or a test's fake) must not leak into this one.
  if (cache.bridgeGeneration != engine::AndroidBridge::Generation()) {
    cache = Cached{};
    // Must follow the reset, which puts the number back to its default; otherwise a later call
    // would see a mismatch again and drop the answers just read.
    cache.bridgeGeneration = engine::AndroidBridge::Generation();
  }
  return cache;
}

// The -1 of a missing bridge or unreadable level compares below 26, so it also selects the old
// calls.
bool UseEffects() { return AndroidVibrationManager::getSDKInt() >= kEffectsApiLevel; }

}  // namespace

// The warned flag lives in the cache, so a new bridge generation arms the warning again.
engine::AndroidBridge* AndroidVibrationManager::Bridge() {
  engine::AndroidBridge* bridge = engine::AndroidBridge::Current();
  Cached& cache = Cache();
  if (!bridge && !cache.warnedNoBridge) {
    cache.warnedNoBridge = true;
    engine::Log::Warning("AndroidVibrationManager: no bridge to Android classes is installed, vibrations are dropped");
  }
  return bridge;
}

int AndroidVibrationManager::getSDKInt() {
  Cached& cache = Cache();
  if (!cache._sdkInt) {
    engine::AndroidBridge* bridge = Bridge();
    // Returned without being stored, so the next call looks for a bridge again.
    if (!bridge) return -1;
    cache._sdkInt = bridge->GetApiLevel();
  }
  return *cache._sdkInt;
}

int AndroidVibrationManager::GetDefaultAmplitude() {
  Cached& cache = Cache();
  if (!cache.defaultAmplitude) {
    engine::AndroidBridge* bridge = Bridge();
    if (!bridge) return -1;
    cache.defaultAmplitude = bridge->GetDefaultAmplitude();
  }
  return *cache.defaultAmplitude;
}

void AndroidVibrationManager::CreateOneShot(std::int64_t milliseconds) {
  if (!UseEffects()) {
    OldVibrate(milliseconds);
    return;
  }
  // The other overload repeats the level check, normally from the cached level.
  CreateOneShot(milliseconds, GetDefaultAmplitude());
}

void AndroidVibrationManager::CreateOneShot(std::int64_t milliseconds, std::int32_t amplitude) {
  if (!UseEffects()) {
    OldVibrate(milliseconds);
    return;
  }
  if (engine::AndroidBridge* bridge = Bridge()) bridge->VibrateOneShot(milliseconds, amplitude);
}

void AndroidVibrationManager::CreateWaveform(const std::vector<std::int64_t>& timings, std::int32_t repeat) {
  if (!UseEffects()) {
    OldVibrate(timings, repeat);
    return;
  }
  // The list follows the parameter order of Android's createWaveform: timings first, repeat last,
  // with the amplitudes between them in the longer form.
  CreateVibrationEffect("createWaveform", {timings, repeat});
}

void AndroidVibrationManager::CreateWaveform(const std::vector<std::int64_t>& timings,
                                             const std::vector<std::int32_t>& amplitudes, std::int32_t repeat) {
  if (!UseEffects()) {
    // The old call takes on and off from position alone: {100, 200} waits 100 ms and then vibrates
    // 200 ms, whatever the amplitudes say.
    OldVibrate(timings, repeat);
    return;
  }
  CreateVibrationEffect("createWaveform", {timings, amplitudes, repeat});
}

void AndroidVibrationManager::CreateVibrationEffect(const std::string& function,
                                                    const std::vector<engine::AndroidEffectArgument>& args) {
  if (engine::AndroidBridge* bridge = Bridge()) bridge->VibrateEffect(function, args);
}

void AndroidVibrationManager::OldVibrate(std::int64_t milliseconds) {
  if (engine::AndroidBridge* bridge = Bridge()) bridge->Vibrate(milliseconds);
}

void AndroidVibrationManager::OldVibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) {
  if (engine::AndroidBridge* bridge = Bridge()) bridge->Vibrate(pattern, repeat);
}

bool AndroidVibrationManager::HasVibrator() {
  Cached& cache = Cache();
  if (!cache._hasVibrator) {
    engine::AndroidBridge* bridge = Bridge();
    // This false means only that nobody could be asked, so it is not kept as the device's answer.
    if (!bridge) return false;
    cache._hasVibrator = bridge->HasVibrator();
  }
  return *cache._hasVibrator;
}

bool AndroidVibrationManager::HasAmplituideControl() {
  Cached& cache = Cache();
  if (!cache._hasAmplitudeControl) {
    // Asked first because the bridge's amplitude query needs level 26. Without a bridge the level
    // is -1, so this branch stores false then too, and it holds until Cache() sees a new
    // generation.
    if (!UseEffects()) {
      cache._hasAmplitudeControl = false;
    } else {
      engine::AndroidBridge* bridge = Bridge();
      if (!bridge) return false;
      cache._hasAmplitudeControl = bridge->HasAmplitudeControl();
    }
  }
  return *cache._hasAmplitudeControl;
}

// Makes no level check, as the same call stops effects and old vibrations alike.
void AndroidVibrationManager::Cancel() {
  if (engine::AndroidBridge* bridge = Bridge()) bridge->Cancel();
}
