// Hands the orientation the game asks for (Screen's orientation and auto-rotation flags) to the
// Android activity as its requested orientation, through the bridge, whenever it changes.
#pragma once

#include <cstdint>

#include "engine/core/EngineContext.h"
#include "engine/platform/Screen.h"

namespace engine {

class ScreenOrientationRequest {
 public:
  /// Android's ActivityInfo.SCREEN_ORIENTATION_* values the game's orientations map to.
  static constexpr int kLandscape = 0;
  static constexpr int kPortrait = 1;
  static constexpr int kSensor = 4;
  static constexpr int kSensorLandscape = 6;
  static constexpr int kSensorPortrait = 7;
  static constexpr int kReverseLandscape = 8;
  static constexpr int kReversePortrait = 9;
  static constexpr int kFullSensor = 10;
  static constexpr int kLocked = 14;

  /// The requested orientation for a fixed orientation, or for automatic rotation within the
  /// allowed ones. Rotation with none allowed locks the screen where it is; a mix Android
  /// has no value for follows the sensor (with upside-down only when that is allowed).
  static int For(ScreenOrientation orientation, bool portrait, bool portraitUpsideDown, bool landscapeLeft,
                 bool landscapeRight);
  /// For() of what Screen asks now.
  static int ForScreen();

  /// Asks the current bridge's activity for ForScreen() when it differs from what that
  /// activity shows. A new bridge (a new activity) starts from the manifest's portrait, so
  /// the game's default asks nothing. Called once a frame by the window.
  static void Apply();
  /// Forgets the last request (tests).
  static void Reset();

 private:
  struct Requested {
    int last = kPortrait;
    std::uint64_t generation = 0;
  };
  static Requested& R() { return EngineContext::Current().Get<Requested>(); }
};

}  // namespace engine
