// The toolkit's registered component types: one Register call per component, under the
// name content files give it in "$type".
#include "toolkit/ToolkitTypes.h"

#include "engine/assets/FieldLimits.h"
#include "engine/assets/TypeRegistry.h"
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
  // Ranges of the counts content sets (see the README's content limits).
  engine::FieldLimits::Set(engine::TypeOf<Pooling::PoolsManager>(), "preloadCount", 0, 1000);
}

}  // namespace TAMRIK::PellorToolkit
