// BoxCollider: a box volume of a given size around the collider's centre, turned with its
// object (rotated boxes are tested as such, not by their axis-aligned bounds).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  /// Full edge lengths in local space, before the object's scale.
  Vec3 size{1, 1, 1};

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("size", size);
  }

  ColliderShape LocalShape() const override { return ColliderShape::Box(size); }
};

}  // namespace engine
