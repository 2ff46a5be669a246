// Holds on the time scale and the sound, counted by reason.
#include "game/core/run/GamePause.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

// Only the first hold saves the time scale. If an ad show came during the player's pause and saved
// again, it would store 0 and time would stay stopped after the last release.
void GamePause::Hold(PauseReason reason) {
  const unsigned bit = static_cast<unsigned>(reason);
  if (S().reasons & bit) return;
  const bool first = S().reasons == 0;
  S().reasons |= bit;
  if (!first) return;
  S().savedTimeScale = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0);
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->SetPaused(true);
}

void GamePause::Release(PauseReason reason) {
  const unsigned bit = static_cast<unsigned>(reason);
  // Releasing a reason that is not held changes nothing.
  if (!(S().reasons & bit)) return;
  S().reasons &= ~bit;
  if (S().reasons != 0) return;
  engine::Time::SetTimeScale(S().savedTimeScale);
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->SetPaused(false);
}

void GamePause::Reset() {
  if (S().reasons != 0) {
    // Reducing the holds to one makes the single Release below the last one, which restores time
    // and sound.
    S().reasons = static_cast<unsigned>(PauseReason::AdShow);
    Release(PauseReason::AdShow);
  }
}
