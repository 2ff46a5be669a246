// Scaling and world bounds of collider shape descriptions.
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Turns raw collider sizes into shape descriptions, scales them and finds their world boxes. The
// factories and Scaled drop signs, so sizes stay non-negative. Bounds applies no scale itself, so
// Scaled has to run first.
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Component(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
Vec3 Axis(int axis) { return axis == 0 ? Vec3::Right() : axis == 1 ? Vec3::Up() : Vec3::Forward(); }

}  // namespace

ColliderShape ColliderShape::Box(Vec3 size) {
  ColliderShape s;
  s.kind = ColliderShapeKind::Box;
  s.halfExtents = Abs(size) * 0.5f;
  return s;
}

ColliderShape ColliderShape::Sphere(float r) {
  ColliderShape s;
  s.kind = ColliderShapeKind::Sphere;
  s.radius = std::fabs(r);
  return s;
}

ColliderShape ColliderShape::Capsule(float r, float h, int dir) {
  ColliderShape s;
  s.kind = ColliderShapeKind::Capsule;
  s.radius = std::fabs(r);
  s.height = std::fabs(h);
  // Component and Axis would treat any other index as z.
  s.direction = dir >= 0 && dir <= 2 ? dir : 1;
  return s;
}

ColliderShape ColliderShape::Scaled(Vec3 scale) const {
  const Vec3 s = Abs(scale);
  ColliderShape out = *this;
  switch (kind) {
    case ColliderShapeKind::Box:
      out.halfExtents = Vec3::Scale(halfExtents, s);
      break;
    case ColliderShapeKind::Sphere:
      out.radius = radius * std::max({s.x, s.y, s.z});
      break;
    case ColliderShapeKind::Capsule: {
      // The two axes across the capsule: radius 0.5, height 2, direction 1 under scale (3, 1, 2)
      // gives radius 1.5, height 2.
      const int a = (direction + 1) % 3;
      const int b = (direction + 2) % 3;
      out.radius = radius * std::max(Component(s, a), Component(s, b));
      out.height = height * Component(s, direction);
      break;
    }
  }
  return out;
}

// Height 2 with radius 1.5 would give -0.5 without the clamp.
float ColliderShape::CapsuleHalfSegment() const { return std::max(0.0f, height * 0.5f - radius); }

Aabb ColliderShape::Bounds(Vec3 position, Quat rotation) const {
  Vec3 extent;
  switch (kind) {
    case ColliderShapeKind::Box:
      // Summed absolute half-edges give the tightest box: half extents (1, 1, 1) turned 45 degrees
      // about y reach about 1.41 on x and z.
      extent = Abs(rotation * Vec3{halfExtents.x, 0, 0}) + Abs(rotation * Vec3{0, halfExtents.y, 0}) +
               Abs(rotation * Vec3{0, 0, halfExtents.z});
      break;
    case ColliderShapeKind::Sphere:
      extent = Vec3::One() * radius;
      break;
    case ColliderShapeKind::Capsule:
      // The offset of an end sphere's centre, plus the radius on each axis.
      extent = Abs(rotation * (Axis(direction) * CapsuleHalfSegment())) + Vec3::One() * radius;
      break;
  }
  return {position - extent, position + extent};
}

}  // namespace engine
