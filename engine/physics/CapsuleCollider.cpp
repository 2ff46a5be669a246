// Checks of capsule colliders read from content.
#include "engine/physics/CapsuleCollider.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void CapsuleCollider::OnAfterLoad() {
  if (direction >= 0 && direction <= 2) return;
  Log::Warning("CapsuleCollider: direction " + std::to_string(direction) + " is not 0, 1 or 2; using 1 (y axis)", this);
  direction = 1;
}

}  // namespace engine
