// The ad show's hold on the game's pause, counted over nested shows.
#include "game/sdk/AdShowPause.h"

#include "game/core/run/GamePause.h"

void AdShowPause::Begin() {
  if (S().depth++ > 0) return;
  GamePause::Hold(PauseReason::AdShow);
  S().changed.Invoke(true);
}

void AdShowPause::End() {
  if (S().depth == 0 || --S().depth > 0) return;
  GamePause::Release(PauseReason::AdShow);
  S().changed.Invoke(false);
}

void AdShowPause::Reset() {
  if (S().depth > 0) GamePause::Release(PauseReason::AdShow);
  S().depth = 0;
}
