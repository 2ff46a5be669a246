// Time scale saved and restored around ad shows, and the sound held meanwhile.
#include "game/sdk/AdShowPause.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

void AdShowPause::Begin() {
  if (depth_++ > 0) return;
  savedTimeScale_ = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0);
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->SetPaused(true);
  changed_.Invoke(true);
}

void AdShowPause::End() {
  if (depth_ == 0 || --depth_ > 0) return;
  engine::Time::SetTimeScale(savedTimeScale_);
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->SetPaused(false);
  changed_.Invoke(false);
}

void AdShowPause::Reset() {
  if (depth_ > 0) {
    engine::Time::SetTimeScale(savedTimeScale_);
    if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->SetPaused(false);
  }
  depth_ = 0;
}
