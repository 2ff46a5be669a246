// Screen actions of the built-in player.
#include "game/app/AutoPlayer.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/app/AppController.h"
#include "game/core/CoreController.h"

AutoPlayer* AutoPlayer::AddTo(engine::Scene& scene) {
  std::vector<AppController*> apps;
  scene.FindComponents(apps);
  if (apps.empty()) {
    engine::Log::Error("Autoplay: the scene has no AppController to play with");
    return nullptr;
  }
  AutoPlayer& player = scene.CreateGameObject("AutoPlayer").AddComponent<AutoPlayer>();
  player.app = apps.front();
  return &player;
}

void AutoPlayer::OnFrame() {
  AppController* controller = app.Get();
  CoreController* core = controller ? controller->coreGame.Get() : nullptr;
  if (!core) return;
  const GameStateType* state = core->GameStateMachine.CurrentState();
  if (state != seenState_) {
    seenState_ = state;
    stateTime_ = 0;
    return;
  }
  stateTime_ += engine::Time::UnscaledDeltaTime();
  if (stateTime_ < screenPause) return;
  if (state == core->GS_WARMUP) {
    controller->Go();
  } else if (state == core->GS_WON) {
    controller->Quit();
  } else if (state == core->GS_GAME_OVER) {
    // The retry: the revive offer is declined, the same level is warmed up again.
    core->ReviveDone = false;
    controller->Quit();
  } else {
    return;
  }
  stateTime_ = 0;
}
