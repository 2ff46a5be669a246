// Closed-form sphere-sphere and sphere-box touch tests with a band of doubt around contact.
#include "engine/physics/QuickTouch.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Half the width of the band around contact, relative to the summed radii (at least one unit),
// inside which the answer is left to the library's solver: far wider than either test's
// rounding, so that a clear answer here is the solver's answer too.
constexpr btScalar kDoubt = 1e-3f;

TouchAnswer Compare(btScalar distance, btScalar reach) {
  const btScalar band = kDoubt * std::max(btScalar(1), reach);
  if (distance > reach + band) return TouchAnswer::Apart;
  if (distance < reach - band) return TouchAnswer::Touching;
  return TouchAnswer::Unsure;
}

TouchAnswer SphereSphere(const btCollisionObject& a, const btSphereShape& sa, const btCollisionObject& b,
                         const btSphereShape& sb) {
  const btScalar distance = (b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin()).length();
  return Compare(distance, sa.getRadius() + sb.getRadius());
}

TouchAnswer SphereBox(const btCollisionObject& sphere, const btSphereShape& s, const btCollisionObject& box,
                      const btBoxShape& shape) {
  const btTransform& placement = box.getWorldTransform();
  const btVector3 local = placement.invXform(sphere.getWorldTransform().getOrigin());
  const btVector3 inner = shape.getHalfExtentsWithoutMargin();
  btScalar squared = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar outside = std::fabs(local[i]) - inner[i];
    if (outside > 0) squared += outside * outside;
  }
  return Compare(std::sqrt(squared), s.getRadius() + shape.getMargin());
}

}  // namespace

TouchAnswer QuickTouch(const btCollisionObject& a, const btCollisionObject& b) {
  const btCollisionShape* shapeA = a.getCollisionShape();
  const btCollisionShape* shapeB = b.getCollisionShape();
  const int typeA = shapeA->getShapeType();
  const int typeB = shapeB->getShapeType();
  if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)
    return SphereSphere(a, *static_cast<const btSphereShape*>(shapeA), b, *static_cast<const btSphereShape*>(shapeB));
  if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
    return SphereBox(a, *static_cast<const btSphereShape*>(shapeA), b, *static_cast<const btBoxShape*>(shapeB));
  if (typeA == BOX_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)
    return SphereBox(b, *static_cast<const btSphereShape*>(shapeB), a, *static_cast<const btBoxShape*>(shapeA));
  return TouchAnswer::Unsure;
}

}  // namespace engine
