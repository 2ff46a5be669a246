// Subscribing to the run's targets and its end, and playing the matching effect.
#include "game/fx/RunEffects.h"

#include "game/core/def/Accessibility.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/run/CoreController.h"
#include "game/core/runner/Player.h"

// Subscribes at creation to the core's target, win and loss signals, so a core assigned later
// plays nothing, while the effect templates are read only when a signal fires and may change until
// then.
void RunEffects::OnCreated() {
  CoreController* c = core.Get();
  if (!c) return;
  c->onTargetHit.Subscribe(*this, [this](SampleTarget& target) {
    TAMRIK::PellorToolkit::FX::TryPlayInstance(pickupFx.Get(), &target.transform(), fxParent.Get());
  });
  c->onGameWon.AddListener(*this, [this] { PlayAtRunner(winFx.Get(), calmWinFx.Get()); });
  c->onGameOver.AddListener(*this, [this] { PlayAtRunner(deathFx.Get(), calmDeathFx.Get()); });
}

void RunEffects::PlayAtRunner(const TAMRIK::PellorToolkit::FX* fx, const TAMRIK::PellorToolkit::FX* calm) {
  if (Accessibility::ReducedMotion() && calm) fx = calm;
  // Looked up at the run's end because the current player can change; without one it stays null
  // and the effect is still requested.
  engine::Transform* spawner = nullptr;
  if (CoreController* c = core.Get())
    if (Player* player = c->CurrentPlayer()) spawner = &player->transform();
  TAMRIK::PellorToolkit::FX::TryPlayInstance(fx, spawner, fxParent.Get());
}
