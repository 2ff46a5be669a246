// Application-wide state: playing or editor tools, development mode, platform, target frame
// rate and the quit request.
#pragma once

#include <string>

#include "engine/core/EngineContext.h"
#include "engine/core/PlatformTarget.h"

namespace engine {

enum class RuntimePlatform { Desktop, Android, IPhone };

struct ApplicationState {
  bool playing = true;
  bool devMode = false;
  RuntimePlatform platform =
#if RUNNER_PLATFORM_ANDROID
      RuntimePlatform::Android;
#elif RUNNER_PLATFORM_IOS
      RuntimePlatform::IPhone;
#else
      RuntimePlatform::Desktop;
#endif
  int targetFrameRate = -1;
  int frameRateCap = 0;
  bool quitRequested = false;
};

class Application {
 public:
  /// False while editor tools (not the game) run code, e.g. content checks.
  static bool isPlaying() { return S().playing; }
  static void SetPlaying(bool playing) { S().playing = playing; }
  /// What the system does "in the editor": development checks and tools (--dev).
  static bool IsDevMode() { return S().devMode; }
  static void SetDevMode(bool dev) { S().devMode = dev; }
  static RuntimePlatform platform() { return S().platform; }
  static void SetPlatform(RuntimePlatform p) { S().platform = p; }
  /// Frames per second the main loop aims for; -1 means the platform default.
  static int targetFrameRate() { return S().targetFrameRate; }
  static void SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
  /// An upper bound on the frame rate, whatever the game asks for (battery mode); 0: none.
  static int frameRateCap() { return S().frameRateCap; }
  static void SetFrameRateCap(int fps) { S().frameRateCap = fps > 0 ? fps : 0; }
  /// The frame rate the window holds frames to: the target, lowered to the cap; -1: unpaced.
  static int EffectiveFrameRate() {
    const int target = S().targetFrameRate, cap = S().frameRateCap;
    if (cap <= 0) return target;
    return target > 0 && target < cap ? target : cap;
  }
  /// Asks the main loop to stop after the current frame.
  static void Quit() { S().quitRequested = true; }
  static bool QuitRequested() { return S().quitRequested; }
  /// Withdraws a quit request: a development session plays on (a check run again).
  static void CancelQuit() { S().quitRequested = false; }
  static void Reset() { S() = State{}; }

 private:
  using State = ApplicationState;
  static State& S() { return EngineContext::Current().Get<State>(); }
};

}  // namespace engine
