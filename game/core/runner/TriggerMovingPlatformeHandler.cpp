// Platform-trigger sensor reports from trigger contacts.
#include "game/core/runner/TriggerMovingPlatformeHandler.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/obstacles/TriggerMovingPlatforme.h"

// Searches upwards from the touched collider for a platform trigger and calls it directly, with no
// signal and no Player code between.
void TriggerMovingPlatformeHandler::OnTriggerEntered(engine::Collider& other) {
  if (auto* trigger = other.gameObject().GetComponentInParent<TriggerMovingPlatforme>()) trigger->ActiveObstacle();
}
