// Registration of the physics module's component types by the names content files use.
#pragma once

namespace engine {

/// Registers "BoxCollider", "SphereCollider" and "CapsuleCollider". Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace engine
