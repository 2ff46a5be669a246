// Application-wide state: playing or editor tools, development mode, platform, target frame
// rate and the quit request.
#pragma once

#include <string>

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
  static bool isPlaying() { return state_.playing; }
  static void SetPlaying(bool playing) { state_.playing = playing; }
  /// What the system does "in the editor": development checks and tools (--dev).
  static bool IsDevMode() { return state_.devMode; }
  static void SetDevMode(bool dev) { state_.devMode = dev; }
  static RuntimePlatform platform() { return state_.platform; }
  static void SetPlatform(RuntimePlatform p) { state_.platform = p; }
  /// Frames per second the main loop aims for; -1 means the platform default.
  static int targetFrameRate() { return state_.targetFrameRate; }
  static void SetTargetFrameRate(int fps) { state_.targetFrameRate = fps; }
  /// An upper bound on the frame rate, whatever the game asks for (battery mode); 0: none.
  static int frameRateCap() { return state_.frameRateCap; }
  static void SetFrameRateCap(int fps) { state_.frameRateCap = fps > 0 ? fps : 0; }
  /// The frame rate the window holds frames to: the target, lowered to the cap; -1: unpaced.
  static int EffectiveFrameRate() {
    const int target = state_.targetFrameRate, cap = state_.frameRateCap;
    if (cap <= 0) return target;
    return target > 0 && target < cap ? target : cap;
  }
  /// Asks the main loop to stop after the current frame.
  static void Quit() { state_.quitRequested = true; }
  static bool QuitRequested() { return state_.quitRequested; }
  /// Withdraws a quit request: a development session plays on (a check run again).
  static void CancelQuit() { state_.quitRequested = false; }
  static void Reset() { state_ = State{}; }

 private:
  using State = ApplicationState;
  static inline State state_{};
};

}  // namespace engine
