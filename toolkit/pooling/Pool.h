// Pool: the instances of one pooled template, parked ones in the order they were parked and
// handed-out ones, with the count of instances ever created for it.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "toolkit/pooling/PooledObject.h"

namespace TAMRIK::PellorToolkit::Pooling {

struct Pool {
  /// The key of the pool: the template's instance id.
  int id = -1;
  engine::Ref<PooledObject> prefab;
  /// Parked instances, oldest first; the next hand-out takes the front.
  std::vector<engine::Ref<PooledObject>> freeObjects;
  /// Handed-out instances, in no particular order. Spelled so on purpose: the name the pool's
  /// users know it by.
  std::vector<engine::Ref<PooledObject>> usedObjets;
  /// Instances ever created for this pool; also the name suffix of the next one.
  int totalObjectsCount = 0;
};

}  // namespace TAMRIK::PellorToolkit::Pooling
