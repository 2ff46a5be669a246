// CapsuleCollider: a capsule along one local axis around the collider's centre; height is
// measured tip to tip, so a height below twice the radius gives a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  /// Local axis of the capsule: 0 x, 1 y, 2 z (any other value is taken as y).
  int direction = 1;

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
  }

  ColliderShape LocalShape() const override { return ColliderShape::Capsule(radius, height, direction); }
  /// Called by the content loader: a direction outside 0..2 is logged and set to 1.
  void OnAfterLoad();
};

}  // namespace engine
