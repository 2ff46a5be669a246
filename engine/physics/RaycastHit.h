// RaycastHit: what a physics ray query found first along the ray.
#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class Collider;

struct RaycastHit {
  /// The collider hit; valid until the scene changes (keep a Ref<Collider> to hold on to it).
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  /// Unit surface normal at the hit point, facing the ray's origin side.
  Vec3 normal{0, 0, 0};
  /// Distance from the ray's origin to point.
  float distance = 0;
};

}  // namespace engine
