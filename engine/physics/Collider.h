// Collider: a volume on a scene object that the physics world tests for contacts. A trigger
// collider reports when it starts touching another collider (OnTriggerEntered on both objects).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;

/// Base of the box, sphere and capsule colliders. A collider takes part in contacts while it is
/// enabled and its object is active in the hierarchy, and only when the engine has a
/// PhysicsWorld at that moment; without one it does nothing.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  /// Offset of the volume's centre in the object's local space (scaled and turned with it).
  Vec3 center{0, 0, 0};

  template <class V>
  void Fields(V& v) {
    v("isTrigger", isTrigger);
    v("center", center);
  }

  /// The volume in the object's local space, before its world scale.
  virtual ColliderShape LocalShape() const = 0;
  /// The volume under the object's current world (lossy) scale.
  ColliderShape ScaledShape() const;
  /// World box around the volume as the object stands now (not as the physics world last saw
  /// it); for diagnostics and debug drawing. Defined whether or not the collider takes part.
  Aabb attachedBounds() const;
  /// The world this collider is registered with, or null while it does not take part.
  PhysicsWorld* attachedWorld() const { return world_; }

 protected:
  // Final: registration with the world must not be skipped by a subclass that forgets to call up.
  void OnEnabled() final;
  void OnDisabled() final;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  int bodyIndex_ = -1;  // slot in the world's body list
  bool moved_ = false;  // became a moving collider once: it rejoins the world as one
};

}  // namespace engine
