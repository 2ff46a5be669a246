// PrefabSpawner: the recursive spawn over an object tree's spawners, which visits nested
// spawners after the one above them has refilled.
#include "toolkit/pooling/PrefabSpawner.h"

#include <vector>

namespace TAMRIK::PellorToolkit::Pooling {

void RecursiveSpawnPrefabSpawners(engine::GameObject& root) {
  if (PrefabSpawner* own = root.GetComponent<PrefabSpawner>()) own->Spawn();
  // Looked up after root's own spawn, over the tree as it now stands; refs, since a spawn
  // below may release or destroy spawners found here.
  std::vector<PrefabSpawner*> found;
  root.GetComponentsInChildren(found);
  const engine::ObjectHandle rootHandle = root.Handle();
  std::vector<engine::Ref<PrefabSpawner>> spawners(found.begin(), found.end());
  for (const engine::Ref<PrefabSpawner>& ref : spawners) {
    PrefabSpawner* spawner = ref.Get();
    if (!spawner || spawner->gameObject().Handle() == rootHandle) continue;
    RecursiveSpawnPrefabSpawners(spawner->gameObject());
  }
}

}  // namespace TAMRIK::PellorToolkit::Pooling
