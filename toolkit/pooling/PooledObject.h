// PooledObject: the marker on the root of a pooled template and of each of its instances,
// holding which pool owns the instance and whether it is handed out.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "toolkit/pooling/PooledObjectListener.h"

namespace TAMRIK::PellorToolkit::Pooling {

/// A template takes part in pooling when its root carries this component. The pool state is
/// run-time only: an object that no pool created (a template, or one placed in a scene) is
/// in use and poolless, so releasing it destroys it.
class PooledObject : public engine::Component {
 public:
  /// Id of the owning pool; -1 when the object belongs to no pool.
  int PoolId() const { return poolId; }
  /// True while handed out, false while parked in its pool.
  bool Used() const { return used; }

  /// Marks the object handed out and calls OnReset on every PooledObjectListener of the
  /// object and its descendants, inactive ones included. Called by the pool manager.
  void Use();
  /// Marks the object parked and calls OnRelease on the same listeners. Called by the pool
  /// manager.
  void Release();
  void AddToPool(int id) { poolId = id; }
  void RemoveFromPool() { poolId = -1; }

 protected:
  void OnDestroyed() override;

 private:
  void NotifyListeners(void (TAMRIK::PellorToolkit::PooledObjectListener::*call)());

  int poolId = -1;
  bool used = true;
  // The listeners found in the object's tree, valid while the tree's version is unchanged.
  std::vector<engine::ObjectHandle> listeners_;
  std::uint32_t listenersVersion_ = 0;
  bool listenersKnown_ = false;
};

}  // namespace TAMRIK::PellorToolkit::Pooling
