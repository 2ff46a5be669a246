// Plays the win effect and the death effect where the runner stands when the run ends, won
// or lost; the effects are pooled one-shot templates.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Signal.h"
#include "toolkit/fx/FX.h"

class CoreController;

class RunEndEffects : public engine::Component {
 public:
  engine::Ref<CoreController> core;
  /// Played at the runner when the run is won.
  engine::Ref<TAMRIK::PellorToolkit::FX> winFx;
  /// Played at the runner when the run is lost.
  engine::Ref<TAMRIK::PellorToolkit::FX> deathFx;
  /// Where the instances live while they play; they follow no runner (which the next
  /// warm-up removes).
  engine::Ref<engine::Transform> fxParent;

  template <class V>
  void Fields(V& v) {
    v("core", core);
    v("winFx", winFx);
    v("deathFx", deathFx);
    v("fxParent", fxParent);
  }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void Play(const TAMRIK::PellorToolkit::FX* fx);

  engine::Connection wonConnection_;
  engine::Connection overConnection_;
};
