// Colliders joining and leaving the engine's physics world with their lifecycle.
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
  // OnDisabled normally ran already; this covers a collider torn down some other way.
  if (world_) world_->Remove(*this);
}

void Collider::OnEnabled() {
  if (world_ || !Engine::HasCurrent()) return;
  if (PhysicsWorld* world = Engine::Current().GetSystem<PhysicsWorld>()) world->Add(*this);
}

void Collider::OnDisabled() {
  if (world_) world_->Remove(*this);
}

ColliderShape Collider::ScaledShape() const { return LocalShape().Scaled(transform().lossyScale()); }

Aabb Collider::attachedBounds() const {
  const Transform& t = transform();
  return ScaledShape().Bounds(t.TransformPoint(center), t.rotation());
}

}  // namespace engine
