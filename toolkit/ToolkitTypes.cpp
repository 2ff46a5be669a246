// The toolkit's registered component types: one Register call per component, under the
// name content files give it in "$type".
#include "toolkit/ToolkitTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/audio/SFXInstance.h"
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
}

}  // namespace TAMRIK::PellorToolkit
