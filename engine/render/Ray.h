// Ray: an origin and a unit direction, as cameras cast them through screen points for
// picking and aiming.
#pragma once

#include "engine/math/Vec3.h"

namespace engine {

struct Ray {
  Vec3 origin{0, 0, 0};
  /// Unit length when made by a camera.
  Vec3 direction{0, 0, 1};

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
