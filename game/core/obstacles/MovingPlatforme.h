// A moving platform of a section: slides along a tuned offset with an eased curve (back and
// forth, wrapping, or once) and/or turns, its clocks running at the shared time ratio.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "game/core/def/CoreBehaviour.h"

class EffectFreeze;
class ObstacleController;
class TriggerMovingPlatforme;

// The type name is spelled so on purpose: scenes and templates name the type this way.
class MovingPlatforme : public CoreBehaviour {
 public:
  /// Seconds of ratio-scaled time for one pass from start to end; 0 or less: no translation.
  float moveDuration = 0;
  /// End position minus start position (local offset when `local` is set).
  engine::Vec3 moveDelta{0, 0, 0};
  /// Normalised pass time 0..1 to interpolation weight; values outside 0..1 are clamped.
  /// Defaults to an even ramp, for platforms whose content sets no curve.
  engine::AnimationCurve moveCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  /// Seconds for one rotation pass; 0 or less: no rotation.
  float moveRotationDuration = 0;
  /// Euler degrees turned during one rotation pass, about the platform's own axes.
  engine::Vec3 rotationDelta{0, 0, 0};
  /// Read and write placement relative to the parent instead of in world space.
  bool local = false;
  /// Seconds to wait after the first activation before any motion; served once in a life.
  float delayBeforeStart = 0;
  /// When set, the platform waits for this trigger instead of starting with the level.
  engine::Ref<TriggerMovingPlatforme> triggerMoving;
  /// Back and forth instead of wrapping.
  bool pingpong = true;
  /// Stop after one cycle.
  bool oneLoop = false;
  /// The motion runs at ratio 1.
  bool ignoreFreeze = false;
  /// The start delay runs at ratio 1.
  bool ignoreFreezeDelay = true;

  // Captured at activation.
  engine::Vec3 p1{0, 0, 0};
  engine::Vec3 P2{0, 0, 0};
  engine::Quat r1 = engine::Quat::Identity();
  /// Where one rotation pass ends; kept for tools, no motion reads it.
  engine::Quat R2 = engine::Quat::Identity();
  /// Degrees per second.
  engine::Vec3 rotationSpeed{0, 0, 0};
  /// Written by the obstacle controller's initialisation.
  engine::Ref<ObstacleController> _obstacleController;
  /// The freeze look on the same object, if any: it hides the jump of a wrapping platform.
  engine::Ref<EffectFreeze> _effectFreeze;

  template <class V>
  void Fields(V& v) {
    v("moveDuration", moveDuration);
    v("moveDelta", moveDelta);
    v("moveCurve", moveCurve);
    v("moveRotationDuration", moveRotationDuration);
    v("rotationDelta", rotationDelta);
    v("local", local);
    v("delayBeforeStart", delayBeforeStart);
    v("triggerMoving", triggerMoving);
    v("pingpong", pingpong);
    v("oneLoop", oneLoop);
    v("ignoreFreeze", ignoreFreeze);
    v("ignoreFreezeDelay", ignoreFreezeDelay);
  }

  /// The platform moves only while set.
  bool Started() const { return started_; }

  /// Everything a physics step reads and writes of the platform's motion, as a value: the
  /// step works on it, so a copy can be stepped ahead of time with exactly the platform's own
  /// steps (the built-in player forecasts where a platform will stand that way).
  struct Motion {
    float currentTimeDelay = 0;
    float currentTimeMove = 0;
    float currentTimeMoveRotation = 0;
    float currentTimeMoveRotationPingPong = 0;
    /// The ping-pong rotation currently runs backwards.
    bool inverseRot = false;
    /// Placement in the platform's space: local to its parent when `local`, else world.
    engine::Vec3 position{0, 0, 0};
    engine::Quat rotation = engine::Quat::Identity();
    // The last step's turn and the ratio-scaled step time it was made for.
    float stepTurnScale = 0;
    engine::Quat stepTurn = engine::Quat::Identity();
  };
  /// What changed in one step.
  struct StepResult {
    bool moved = false;
    bool turned = false;
    /// A wrapping translation jumped back to its start.
    bool wrapped = false;
  };
  /// The platform's clocks, the one copy its physics steps advance.
  Motion motion;
  /// The motion as it stands now, placement read from the transform.
  Motion CurrentMotion() const;
  /// One physics step of dt seconds at the shared ratio given (the platform's own
  /// ignoreFreeze settings apply). Meaningful only for a started platform.
  StepResult Advance(Motion& motion, float ratio, float dt) const;

  void InitPlateforme(ObstacleController* obstacleController);
  /// The obstacle controller's start (true) and stop (false) of the level: a platform that
  /// waits for a live trigger ignores the start (one whose trigger is gone starts with the
  /// level); the stop always applies.
  void ActivatePlateforme(bool active);
  /// True starts a stopped platform from where it stands now (its current placement becomes
  /// the cycle's start); an already started one is left alone. False stops it where it is.
  void Activate(bool active);

  /// pingpong(t, length) / length clamped to 0..1: where a ping-pong clock stands in its pass.
  /// A length of 0 or less counts as a finished pass.
  static float PassFraction(float time, float length);

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;

 private:
  // Advance their clocks and give the new placement; false when that motion is not running.
  bool StepTranslation(Motion& m, float r, float dt, bool& wrapped) const;
  bool StepRotation(Motion& m, float r, float dt) const;

  bool started_ = false;
};
