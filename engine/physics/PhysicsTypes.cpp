// The physics module's registered types.
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::Register<BoxCollider>("BoxCollider");
  TypeRegistry::Register<SphereCollider>("SphereCollider");
  TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
  // A few colliders describe any shape; hundreds on one object slow every physics step.
  AssetDatabase::LimitPerObject("colliders", TypeOf<Collider>().isInstance, kMaxCollidersPerObject);
}

}  // namespace engine
