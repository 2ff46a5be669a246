// The one place that stops the game's clock and sound: an ad show and the player's pause each
// hold it, and only when neither holds any more do time and sound run again.
#pragma once

/// Who holds the pause; each reason holds at most once.
enum class PauseReason : unsigned { AdShow = 1u << 0, Player = 1u << 1 };

/// Static. Main thread only.
class GamePause {
 public:
  /// The first hold saves the time scale, sets it to 0 and holds every sound.
  static void Hold(PauseReason reason);
  /// The last release restores the saved time scale and lets the sound play again.
  static void Release(PauseReason reason);
  static bool IsHeld() { return holds_ != 0; }
  static bool IsHeld(PauseReason reason) { return (holds_ & static_cast<unsigned>(reason)) != 0; }
  /// Releases every hold (tests, new scenes).
  static void Reset();

 private:
  static inline unsigned holds_ = 0;
  static inline float savedTimeScale_ = 1;
};
