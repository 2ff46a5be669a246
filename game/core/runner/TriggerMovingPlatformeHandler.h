// The runner's platform-trigger sensor: on a child object of the runner with a trigger volume,
// it fires every platform trigger it starts touching.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

class TriggerMovingPlatformeHandler : public engine::Component {
 protected:
  /// Fires the TriggerMovingPlatforme on the other collider's object or its nearest ancestor
  /// that has one, at every entry (the trigger itself tolerates repeats).
  void OnTriggerEntered(engine::Collider& other) override;
};
