// The runner's sensors: small components on child objects of the runner that carry trigger
// volumes and report what they start touching. A component counts as found on the other
// collider when it sits on that collider's object or its nearest ancestor that has one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/events/Signal.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/def/MoveZone.h"

namespace engine {
class Collider;
}

/// Obstacles (death) and section start markers (objects named exactly "Start").
class ObstacleHandler : public engine::Component {
 public:
  engine::Signal<Obstacle&> onTriggerObstacle;
  engine::Signal<engine::Transform&> onTriggerStartSection;

 protected:
  void OnTriggerEntered(engine::Collider& other) override;
};

/// Turn zones.
class MoveHandler : public engine::Component {
 public:
  engine::Signal<MoveZone&> onTriggerMoveZone;

 protected:
  void OnTriggerEntered(engine::Collider& other) override;
};

/// The win zone; a sensor wins at most once in its life.
class WinHandler : public engine::Component {
 public:
  engine::Signal<> onWin;
  bool Won() const { return won_; }

 protected:
  void OnTriggerEntered(engine::Collider& other) override;

 private:
  bool won_ = false;
};

/// Targets not consumed yet.
class TargetHandler : public engine::Component {
 public:
  engine::Signal<SampleTarget&> onTriggerTarget;

 protected:
  void OnTriggerEntered(engine::Collider& other) override;
};
