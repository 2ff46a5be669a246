// The toolkit's registered component types: one Register call per component, under the
// name content files give it in "$type".
#include "toolkit/ToolkitTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/events/EditorEvent.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/audio/SFXInstance.h"
#include "toolkit/fx/DelayedDestroy.h"
#include "toolkit/fx/DisableOnStart.h"
#include "toolkit/fx/FX.h"
#include "toolkit/fx/FXCamAnimator.h"
#include "toolkit/fx/FacingCamera.h"
#include "toolkit/fx/PlaceBetween.h"
#include "toolkit/fx/SortingLayer.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/pooling/PoolsManager.h"
#include "toolkit/pooling/PrefabSpawner.h"
#include "toolkit/ui/UIInputBlocker.h"

namespace TAMRIK::PellorToolkit {

void RegisterToolkitTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::Register<Pooling::PoolsManager>("PoolsManager");
  engine::TypeRegistry::Register<Pooling::PooledObject>("PooledObject");
  engine::TypeRegistry::Register<Pooling::PrefabSpawner>("PrefabSpawner");
  engine::TypeRegistry::Register<UIInputBlocker>("UIInputBlocker");
  engine::TypeRegistry::Register<AudioManager>("AudioManager");
  engine::TypeRegistry::Register<SFXInstance>("SFXInstance");
  // Effect helpers, with the operations scene events may call.
  engine::TypeRegistry::Register<FX>("FX");
  engine::RegisterMethod<FX>("PlayNow", &FX::PlayNow);
  engine::RegisterMethod<FX>("PlayParticles", &FX::PlayParticles);
  engine::RegisterMethod<FX>("StopParticles", &FX::StopParticles);
  engine::TypeRegistry::Register<FXCamAnimator>("FXCamAnimator");
  engine::RegisterMethod<FXCamAnimator>("Trigger", &FXCamAnimator::Trigger);
  engine::TypeRegistry::Register<FacingCamera>("FacingCamera");
  engine::TypeRegistry::Register<SortingLayer>("SortingLayer");
  engine::RegisterMethod<SortingLayer>("Apply", &SortingLayer::Apply);
  engine::TypeRegistry::Register<PlaceBetween>("PlaceBetween");
  engine::RegisterMethod<PlaceBetween>("Place", &PlaceBetween::Place);
  engine::TypeRegistry::Register<DelayedDestroy>("DelayedDestroy");
  engine::TypeRegistry::Register<DisableOnStart>("DisableOnStart");
}

}  // namespace TAMRIK::PellorToolkit
