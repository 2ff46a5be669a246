// Subscribing to the end of the run and playing the matching effect at the runner.
#include "game/fx/RunEndEffects.h"

#include "game/core/run/CoreController.h"
#include "game/core/runner/Player.h"

// Ties the win and game-over signals to Play, keeping both connections so that OnDestroyed can
// remove them.
void RunEndEffects::OnCreated() {
  CoreController* c = core.Get();
  if (!c) return;
  wonConnection_ = c->onGameWon.AddListener([this] { Play(winFx.Get()); });
  overConnection_ = c->onGameOver.AddListener([this] { Play(deathFx.Get()); });
}

// The listeners capture this, so they must not outlive the component; if core is gone, removal is
// skipped.
void RunEndEffects::OnDestroyed() {
  if (CoreController* c = core.Get()) {
    c->onGameWon.RemoveListener(wonConnection_);
    c->onGameOver.RemoveListener(overConnection_);
  }
}

void RunEndEffects::Play(const TAMRIK::PellorToolkit::FX* fx) {
  // Stays null when there is no current player.
  engine::Transform* spawner = nullptr;
  if (CoreController* c = core.Get())
    if (Player* player = c->CurrentPlayer()) spawner = &player->transform();
  TAMRIK::PellorToolkit::FX::TryPlayInstance(fx, spawner, fxParent.Get());
}
