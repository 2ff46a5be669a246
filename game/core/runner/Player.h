// The runner: once told to go it moves every physics step along its run direction, follows
// turn zones through their waypoints with smoothed rotation, records the last section start
// marker as its revive point, dies on obstacles and wins at the win zone. Its look (animation
// flag, trails, shock effects) follows the shared time ratio; its speed never does.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "game/core/def/CoreBehaviour.h"
#include "game/core/runner/DeathCause.h"
#include "game/core/runner/RunnerSensors.h"

class TriggerMovingPlatformeHandler;

namespace engine {
class Animator;
class TrailRenderer;
}  // namespace engine

class Player : public CoreBehaviour {
 public:
  engine::Ref<ObstacleHandler> obstacleHandler;
  engine::Ref<MoveHandler> moveHandler;
  /// The platform-trigger sensor; the runner's own code does not use it.
  engine::Ref<TriggerMovingPlatformeHandler> triggerMovingPlatformeHandler;
  engine::Ref<WinHandler> winHandler;
  /// Reports targets; the runner raises onHitTarget for each, then consumes it.
  engine::Ref<TargetHandler> targetHandler;
  engine::Ref<engine::Animator> anim;
  std::vector<engine::Ref<engine::TrailRenderer>> trailRenderer;
  std::vector<engine::Ref<engine::GameObject>> FxShock;
  /// Run direction; not normalised, so its length scales the speed.
  engine::Vec3 _movePos{0, 0, 1};

  engine::Signal<SampleTarget&> onHitTarget;
  engine::Signal<> onMiss;

  engine::Ref<MoveZone> _curZone;
  int _curWaitPoint = 0;
  bool _isTurn = false;
  /// The last section start marker passed while started: the revive point.
  engine::Vec3 currentStartSectionPosition{0, 0, 0};
  engine::Quat rotVelocity{0, 0, 0, 0};

  template <class V>
  void Fields(V& v) {
    v("obstacleHandler", obstacleHandler);
    v("moveHandler", moveHandler);
    v("triggerMovingPlatformeHandler", triggerMovingPlatformeHandler);
    v("winHandler", winHandler);
    v("targetHandler", targetHandler);
    v("anim", anim);
    v("trailRenderer", trailRenderer);
    v("FxShock", FxShock);
    v("_movePos", _movePos);
  }

  bool Started() const { return started_; }
  bool Win() const { return win_; }
  bool Die() const { return die_; }
  /// What the runner died of (Other before it died).
  DeathCause Cause() const { return cause_; }
  float currentSpeed() const { return currentSpeed_; }

  /// Starts running at the definition's running speed.
  void Go();
  /// Stops and puts the runner at restartPosition, facing currentRotation, running along movePos.
  void Revive(engine::Vec3 restartPosition, engine::Quat currentRotation, engine::Vec3 movePos);

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnPhysicsStep() override;

 private:
  void RunStep(float stepLength);
  void OnObstacle(Obstacle& obstacle);
  void OnStartSection(engine::Transform& marker);
  void OnMoveZone(MoveZone& zone);
  void OnWin();
  void OnTarget(SampleTarget& target);
  void OnRatioChanged(bool normalRatio);
  void SetRunningSpeed(float value);
  void Trigger(const char* name);

  bool started_ = false;
  bool win_ = false;
  bool die_ = false;
  DeathCause cause_ = DeathCause::Other;
  float currentSpeed_ = 0;
};
