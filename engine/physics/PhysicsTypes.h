// Registration of the physics module's component types by the names content files use.
#pragma once

#include <cstddef>

namespace engine {

/// The most colliders one object of a content file may hold.
constexpr std::size_t kMaxCollidersPerObject = 16;

/// Registers "BoxCollider", "SphereCollider" and "CapsuleCollider" and the cap on colliders per
/// object. Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace engine
