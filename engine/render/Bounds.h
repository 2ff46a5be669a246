// Bounds: an axis-aligned box given by its centre and half extents, as meshes and renderers
// report what they cover, and the transform of such a box by a placement matrix.
#pragma once

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};

  static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }

  /// Grows the box to hold p.
  void Encapsulate(Vec3 p) { *this = FromMinMax(Vec3::Min(min(), p), Vec3::Max(max(), p)); }

  /// The smallest axis-aligned box holding this box once placed by m (affine).
  Bounds Transformed(const Matrix4x4& m) const {
    const Vec3 c = m.MultiplyPoint3x4(center);
    // Each world extent is the sum of the local extents projected on that world axis.
    const Vec3 e{std::fabs(m(0, 0)) * extents.x + std::fabs(m(0, 1)) * extents.y + std::fabs(m(0, 2)) * extents.z,
                 std::fabs(m(1, 0)) * extents.x + std::fabs(m(1, 1)) * extents.y + std::fabs(m(1, 2)) * extents.z,
                 std::fabs(m(2, 0)) * extents.x + std::fabs(m(2, 1)) * extents.y + std::fabs(m(2, 2)) * extents.z};
    return {c, e};
  }
};

}  // namespace engine
