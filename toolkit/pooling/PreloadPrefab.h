// PreloadPrefab: one entry of the pool manager's preload list, a pooled template and how
// many of its instances to create ahead when the manager is created.
#pragma once

#include "engine/core/Ref.h"
#include "toolkit/pooling/PooledObject.h"

namespace TAMRIK::PellorToolkit::Pooling {

struct PreloadPrefab {
  engine::Ref<PooledObject> prefab;
  int preloadCount = 0;

  template <class V>
  void Fields(V& v) {
    v("prefab", prefab);
    v("preloadCount", preloadCount);
  }
};

}  // namespace TAMRIK::PellorToolkit::Pooling
