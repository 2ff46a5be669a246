// SphereCollider: a ball around the collider's centre; under a non-uniform scale its radius
// follows the largest axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", radius);
  }

  ColliderShape LocalShape() const override { return ColliderShape::Sphere(radius); }
};

}  // namespace engine
