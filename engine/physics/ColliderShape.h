// ColliderShape: the plain description of a collider's volume (box, sphere or capsule) that the
// physics world turns into collision shapes, before and after the object's world scale.
#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Aabb.h"

namespace engine {

enum class ColliderShapeKind { Box, Sphere, Capsule };

struct ColliderShape {
  ColliderShapeKind kind = ColliderShapeKind::Box;
  Vec3 halfExtents{0, 0, 0};  // box
  float radius = 0;           // sphere and capsule
  float height = 0;           // capsule, tip to tip
  int direction = 1;          // capsule axis: 0 x, 1 y, 2 z

  static ColliderShape Box(Vec3 size);
  static ColliderShape Sphere(float radius);
  /// direction outside 0..2 is taken as the y axis.
  static ColliderShape Capsule(float radius, float height, int direction);

  /// The shape under the object's world scale: a box scales per axis, a sphere by the largest
  /// axis, a capsule's height by its own axis and its radius by the larger of the other two.
  /// Negative scales count by their size.
  ColliderShape Scaled(Vec3 scale) const;
  /// World box around this (already scaled) shape centred at position, turned by rotation.
  Aabb Bounds(Vec3 position, Quat rotation) const;
  /// Half the distance between the centres of a capsule's end spheres (0 when it is a sphere).
  float CapsuleHalfSegment() const;

  bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
