// Sensor reports from trigger contacts.
#include "game/core/runner/RunnerSensors.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

// Each handler searches from the touched collider upwards for its kind of component and passes it
// on through a signal that Player subscribes to.
void ObstacleHandler::OnTriggerEntered(engine::Collider& other) {
  if (Obstacle* obstacle = other.gameObject().GetComponentInParent<Obstacle>()) {
    onTriggerObstacle.Invoke(*obstacle);
  } else if (other.gameObject().Name() == "Start") {
    // Reached only when no obstacle was found, so a "Start" object below an obstacle reports the
    // obstacle.
    onTriggerStartSection.Invoke(other.transform());
  }
}

void MoveHandler::OnTriggerEntered(engine::Collider& other) {
  if (MoveZone* zone = other.gameObject().GetComponentInParent<MoveZone>()) onTriggerMoveZone.Invoke(*zone);
}

void WinHandler::OnTriggerEntered(engine::Collider& other) {
  if (won_) return;
  if (!other.gameObject().GetComponentInParent<WinZone>()) return;
  // Set before the signal, so a contact arriving while listeners run cannot report a second win.
  won_ = true;
  onWin.Invoke();
}

void TargetHandler::OnTriggerEntered(engine::Collider& other) {
  SampleTarget* target = other.gameObject().GetComponentInParent<SampleTarget>();
  if (target && !target->Consumed()) onTriggerTarget.Invoke(*target);
}
