// The one place that stops the game's clock and sound: an ad show and the player's pause each
// hold it, and only when neither holds any more do time and sound run again.
#pragma once

#include "engine/core/EngineContext.h"

/// Who holds the pause; each reason holds at most once.
enum class PauseReason : unsigned { AdShow = 1u << 0, Player = 1u << 1 };

/// Static, over the current engine context. Main thread only.
class GamePause {
 public:
  /// The first hold saves the time scale, sets it to 0 and holds every sound.
  static void Hold(PauseReason reason);
  /// The last release restores the saved time scale and lets the sound play again.
  static void Release(PauseReason reason);
  static bool IsHeld() { return S().reasons != 0; }
  static bool IsHeld(PauseReason reason) { return (S().reasons & static_cast<unsigned>(reason)) != 0; }
  /// Releases every hold (tests, new scenes).
  static void Reset();

 private:
  /// The holds of the current engine context.
  struct Holds {
    unsigned reasons = 0;
    float savedTimeScale = 1;
  };
  static Holds& S() { return engine::EngineContext::Current().Get<Holds>(); }
};
