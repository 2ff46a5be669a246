// Plays the run's one-shot effects: a burst where each target is collected, and the win or
// the death effect where the runner stands when the run ends; the effects are pooled templates.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "toolkit/fx/FX.h"

class CoreController;

class RunEffects : public engine::Component {
 public:
  engine::Ref<CoreController> core;
  /// Played where a target was collected.
  engine::Ref<TAMRIK::PellorToolkit::FX> pickupFx;
  /// Played at the runner when the run is won.
  engine::Ref<TAMRIK::PellorToolkit::FX> winFx;
  /// Played at the runner when the run is lost.
  engine::Ref<TAMRIK::PellorToolkit::FX> deathFx;
  /// Played in their place with reduced motion: fewer, slower particles and no camera shake.
  /// Without them the usual effects play (their shake is still left out).
  engine::Ref<TAMRIK::PellorToolkit::FX> calmWinFx;
  engine::Ref<TAMRIK::PellorToolkit::FX> calmDeathFx;
  /// Where the instances live while they play; they follow no runner (which the next
  /// warm-up removes) and no target (which is hidden once collected).
  engine::Ref<engine::Transform> fxParent;

  template <class V>
  void Fields(V& v) {
    v("core", core);
    v("pickupFx", pickupFx);
    v("winFx", winFx);
    v("deathFx", deathFx);
    v("calmWinFx", calmWinFx);
    v("calmDeathFx", calmDeathFx);
    v("fxParent", fxParent);
  }

 protected:
  void OnCreated() override;

 private:
  void PlayAtRunner(const TAMRIK::PellorToolkit::FX* fx, const TAMRIK::PellorToolkit::FX* calm);
};
