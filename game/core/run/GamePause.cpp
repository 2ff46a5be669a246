// Holds on the time scale and the sound, counted by reason.
#include "game/core/run/GamePause.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

void GamePause::Hold(PauseReason reason) {
  const unsigned bit = static_cast<unsigned>(reason);
  if (holds_ & bit) return;
  const bool first = holds_ == 0;
  holds_ |= bit;
  if (!first) return;
  savedTimeScale_ = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0);
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->SetPaused(true);
}

void GamePause::Release(PauseReason reason) {
  const unsigned bit = static_cast<unsigned>(reason);
  if (!(holds_ & bit)) return;
  holds_ &= ~bit;
  if (holds_ != 0) return;
  engine::Time::SetTimeScale(savedTimeScale_);
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->SetPaused(false);
}

void GamePause::Reset() {
  if (holds_ != 0) {
    holds_ = static_cast<unsigned>(PauseReason::AdShow);
    Release(PauseReason::AdShow);
  }
}
