// The ad show's hold on the game's pause, counted over nested shows.
#include "game/sdk/AdShowPause.h"

#include "game/core/run/GamePause.h"

void AdShowPause::Begin() {
  if (depth_++ > 0) return;
  GamePause::Hold(PauseReason::AdShow);
  changed_.Invoke(true);
}

void AdShowPause::End() {
  if (depth_ == 0 || --depth_ > 0) return;
  GamePause::Release(PauseReason::AdShow);
  changed_.Invoke(false);
}

void AdShowPause::Reset() {
  if (depth_ > 0) GamePause::Release(PauseReason::AdShow);
  depth_ = 0;
}
