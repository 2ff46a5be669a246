// The visual-effect components' registration: the freeze look of obstacles and the material
// switch of trails and particle systems.
#include "game/fx/GameFxTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystemRenderer.h"  // completes the refs of InfoSwitchMat for loading
#include "engine/render/TrailRenderer.h"
#include "game/fx/EffectFreeze.h"
#include "game/fx/InfoSwitchMat.h"

void RegisterGameFxTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::Register<EffectFreeze>("EffectFreeze");
  engine::TypeRegistry::Register<InfoSwitchMat>("InfoSwitchMat");
}
