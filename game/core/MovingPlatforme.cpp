// Platform motion per physics step: the start delay, the eased translation and the turning,
// each clock advanced by the step time times the shared ratio unless the platform ignores it.
#include "game/core/MovingPlatforme.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/Debug.h"
#include "game/core/ObstacleController.h"
#include "game/core/TriggerMovingPlatforme.h"
#include "game/fx/EffectFreeze.h"

using engine::Mathf;
using engine::Quat;
using engine::Vec3;

float MovingPlatforme::PassFraction(float time, float length) {
  if (length <= 0) return 1;
  return Mathf::Clamp01(Mathf::PingPong(time, length) / length);
}

void MovingPlatforme::OnCreated() { started_ = false; }

void MovingPlatforme::OnFirstFrame() {
  if (TriggerMovingPlatforme* trigger = triggerMoving.Get()) trigger->Init(*this);
  _effectFreeze = GetComponent<EffectFreeze>();
}

void MovingPlatforme::InitPlateforme(ObstacleController* obstacleController) {
  _obstacleController = obstacleController;
}

void MovingPlatforme::ActivatePlateforme(bool active) {
  if (!active) {
    Activate(false);
    return;
  }
  if (!triggerMoving) Activate(true);
}

void MovingPlatforme::Activate(bool active) {
  if (!active) {
    started_ = false;
    return;
  }
  if (started_) return;
  started_ = true;
  // The start delay and the rotation direction are not reset: the delay is served once.
  currentTimeMove = 0;
  currentTimeMoveRotation = 0;
  currentTimeMoveRotationPingPong = 0;
  engine::Transform& t = transform();
  p1 = local ? t.localPosition() : t.position();
  r1 = local ? t.localRotation() : t.rotation();
  P2 = p1 + moveDelta;
  R2 = r1 * Quat::Euler(rotationDelta);
  rotationSpeed = moveRotationDuration > 0 ? rotationDelta / moveRotationDuration : Vec3{0, 0, 0};
  stepTurnScale_ = 0;
  stepTurn_ = Quat::Identity();
}

void MovingPlatforme::OnPhysicsStep() {
  if (!started_) return;
  const float dt = engine::Time::DeltaTime();
  // The ratio is program-wide, so a platform the controller never registered follows it too.
  const float ratio = ObstacleController::currentRatio();
  if (delayBeforeStart > 0 && currentTimeDelay < delayBeforeStart) {
    currentTimeDelay += (ignoreFreezeDelay ? 1.0f : ratio) * dt;
    return;
  }
  const float r = ignoreFreeze ? 1.0f : ratio;
  engine::Transform& t = transform();
  Vec3 position;
  Quat rotation;
  const bool moved = StepTranslation(r, dt, position);
  const bool turned = StepRotation(r, dt, rotation);
  // One write when both change: each write invalidates the cached world placement.
  if (moved && turned) {
    if (local)
      t.SetLocalPositionAndRotation(position, rotation);
    else
      t.SetPositionAndRotation(position, rotation);
  } else if (moved) {
    if (local)
      t.SetLocalPosition(position);
    else
      t.SetPosition(position);
  } else if (turned) {
    if (local)
      t.SetLocalRotation(rotation);
    else
      t.SetRotation(rotation);
  }
}

bool MovingPlatforme::StepTranslation(float r, float dt, Vec3& position) {
  if (moveDuration <= 0) return false;
  if (oneLoop && currentTimeMove >= moveDuration * (pingpong ? 2.0f : 1.0f)) return false;
  EffectFreeze* effect = _effectFreeze.Get();
  // Re-applies the current look after a jump; does nothing until the first jump.
  if (effect) effect->ResetPos(false);
  currentTimeMove += r * dt;
  if (!pingpong && !oneLoop && currentTimeMove >= moveDuration) {
    currentTimeMove = 0;
    // The jump back to the start must leave no trail streak across the level.
    if (effect) effect->ResetPos(true);
  }
  const float w = Mathf::Clamp01(moveCurve.Evaluate(PassFraction(currentTimeMove, moveDuration)));
  position = p1 + (P2 - p1) * w;
  return true;
}

bool MovingPlatforme::StepRotation(float r, float dt, Quat& rotation) {
  if (moveRotationDuration <= 0) return false;
  if (oneLoop && currentTimeMoveRotation >= moveRotationDuration * (pingpong ? 2.0f : 1.0f)) return false;
  currentTimeMoveRotation += r * dt;
  currentTimeMoveRotationPingPong += r * dt;
  if (pingpong) {
    if (currentTimeMoveRotationPingPong >= moveRotationDuration) {
      currentTimeMoveRotationPingPong = 0;
      inverseRot = !inverseRot;
    }
  } else if (!oneLoop && currentTimeMoveRotation >= moveRotationDuration) {
    // Snapping back keeps rounding from piling up over a long continuous turn.
    rotation = r1;
    currentTimeMoveRotation = 0;
    return true;
  }
  const float s = inverseRot ? -r : r;
  // The step's turn is the same from step to step while the ratio holds: keep it.
  if (s * dt != stepTurnScale_) {
    stepTurnScale_ = s * dt;
    stepTurn_ = Quat::Euler(rotationSpeed * stepTurnScale_);
  }
  const engine::Transform& t = transform();
  const Quat current = local ? t.localRotation() : t.rotation();
  // On the right: the increment turns about the platform's own axes.
  rotation = (current * stepTurn_).Normalized();
  return true;
}

void MovingPlatforme::OnLateFrame() {
  if (!engine::Application::isEditor() || moveDuration <= 0) return;
  engine::Transform& t = transform();
  Vec3 start = started_ ? p1 : (local ? t.localPosition() : t.position());
  Vec3 end = start + moveDelta;
  if (local && t.parent()) {
    start = t.parent()->TransformPoint(start);
    end = t.parent()->TransformPoint(end);
  }
  engine::Debug::DrawLine(start, end, engine::Color::Red());
}
