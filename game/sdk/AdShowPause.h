// The game's pause while an ad show runs: the time scale stands at 0 (run clock, obstacles and
// runner stop), touches are kept from the game, and listeners (the audio) hear when to mute.
#pragma once

#include "engine/events/Signal.h"

/// Static, over the current engine context. Main thread only. Begin and End come in pairs; nested shows keep the pause
/// until the last one ends.
class AdShowPause {
 public:
  static void Begin();
  static void End();
  static bool IsPaused() { return S().depth > 0; }
  /// Raised with true when the pause begins (mute) and false when it ends (unmute).
  static engine::Signal<bool>& Changed() { return S().changed; }
  /// Ends any pause without raising Changed (tests, new scenes).
  static void Reset();

 private:
  /// The shows of the current engine context.
  struct Shows {
    int depth = 0;
    engine::Signal<bool> changed;
  };
  static Shows& S() { return engine::EngineContext::Current().Get<Shows>(); }
};
