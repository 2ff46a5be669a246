// Time scale saved and restored around ad shows.
#include "game/sdk/AdShowPause.h"

#include "engine/core/Time.h"

void AdShowPause::Begin() {
  if (depth_++ > 0) return;
  savedTimeScale_ = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0);
  changed_.Invoke(true);
}

void AdShowPause::End() {
  if (depth_ == 0 || --depth_ > 0) return;
  engine::Time::SetTimeScale(savedTimeScale_);
  changed_.Invoke(false);
}

void AdShowPause::Reset() {
  if (depth_ > 0) engine::Time::SetTimeScale(savedTimeScale_);
  depth_ = 0;
}
