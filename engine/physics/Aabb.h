// Aabb: an axis-aligned box in world space, as colliders report their extent for diagnostics
// and debug drawing.
#pragma once

#include "engine/math/Vec3.h"

namespace engine {

struct Aabb {
  Vec3 min;
  Vec3 max;

  constexpr Vec3 Center() const { return (min + max) * 0.5f; }
  constexpr Vec3 Size() const { return max - min; }
  constexpr bool Contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

}  // namespace engine
