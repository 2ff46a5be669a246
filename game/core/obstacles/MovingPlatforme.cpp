// Platform motion per physics step: the start delay, the eased translation and the turning,
// each clock advanced by the step time times the shared ratio unless the platform ignores it.
#include "game/core/obstacles/MovingPlatforme.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/Debug.h"
#include "game/core/obstacles/ObstacleController.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/obstacles/TriggerMovingPlatforme.h"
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
  motion.currentTimeMove = 0;
  motion.currentTimeMoveRotation = 0;
  motion.currentTimeMoveRotationPingPong = 0;
  engine::Transform& t = transform();
  p1 = local ? t.localPosition() : t.position();
  r1 = local ? t.localRotation() : t.rotation();
  P2 = p1 + moveDelta;
  R2 = r1 * Quat::Euler(rotationDelta);
  rotationSpeed = moveRotationDuration > 0 ? rotationDelta / moveRotationDuration : Vec3{0, 0, 0};
  motion.stepTurnScale = 0;
  motion.stepTurn = Quat::Identity();
}

MovingPlatforme::Motion MovingPlatforme::CurrentMotion() const {
  const engine::Transform& t = transform();
  Motion m = motion;
  m.position = local ? t.localPosition() : t.position();
  m.rotation = local ? t.localRotation() : t.rotation();
  return m;
}

MovingPlatforme::StepResult MovingPlatforme::Advance(Motion& m, float ratio, float dt) const {
  StepResult result;
  if (delayBeforeStart > 0 && m.currentTimeDelay < delayBeforeStart) {
    m.currentTimeDelay += (ignoreFreezeDelay ? 1.0f : ratio) * dt;
    return result;
  }
  const float r = ignoreFreeze ? 1.0f : ratio;
  result.moved = StepTranslation(m, r, dt, result.wrapped);
  result.turned = StepRotation(m, r, dt);
  return result;
}

void MovingPlatforme::OnPhysicsStep() {
  if (!started_) return;
  // The ratio is program-wide, so a platform the controller never registered follows it too.
  Motion& m = motion;
  {
    const engine::Transform& t = transform();
    m.position = local ? t.localPosition() : t.position();
    m.rotation = local ? t.localRotation() : t.rotation();
  }
  const StepResult step = Advance(m, TimeRatio::currentRatio(), engine::Time::DeltaTime());
  if (step.moved) {
    if (EffectFreeze* effect = _effectFreeze.Get()) {
      // Re-applies the current look after a jump; does nothing until the first jump.
      effect->ResetPos(false);
      // The jump back to the start must leave no trail streak across the level.
      if (step.wrapped) effect->ResetPos(true);
    }
  }
  engine::Transform& t = transform();
  // One write when both change: each write invalidates the cached world placement.
  if (step.moved && step.turned) {
    if (local)
      t.SetLocalPositionAndRotation(m.position, m.rotation);
    else
      t.SetPositionAndRotation(m.position, m.rotation);
  } else if (step.moved) {
    if (local)
      t.SetLocalPosition(m.position);
    else
      t.SetPosition(m.position);
  } else if (step.turned) {
    if (local)
      t.SetLocalRotation(m.rotation);
    else
      t.SetRotation(m.rotation);
  }
}

bool MovingPlatforme::StepTranslation(Motion& m, float r, float dt, bool& wrapped) const {
  if (moveDuration <= 0) return false;
  if (oneLoop && m.currentTimeMove >= moveDuration * (pingpong ? 2.0f : 1.0f)) return false;
  m.currentTimeMove += r * dt;
  if (!pingpong && !oneLoop && m.currentTimeMove >= moveDuration) {
    m.currentTimeMove = 0;
    wrapped = true;
  }
  const float w = Mathf::Clamp01(moveCurve.Evaluate(PassFraction(m.currentTimeMove, moveDuration)));
  m.position = p1 + (P2 - p1) * w;
  return true;
}

bool MovingPlatforme::StepRotation(Motion& m, float r, float dt) const {
  if (moveRotationDuration <= 0) return false;
  if (oneLoop && m.currentTimeMoveRotation >= moveRotationDuration * (pingpong ? 2.0f : 1.0f)) return false;
  m.currentTimeMoveRotation += r * dt;
  m.currentTimeMoveRotationPingPong += r * dt;
  if (pingpong) {
    if (m.currentTimeMoveRotationPingPong >= moveRotationDuration) {
      m.currentTimeMoveRotationPingPong = 0;
      m.inverseRot = !m.inverseRot;
    }
  } else if (!oneLoop && m.currentTimeMoveRotation >= moveRotationDuration) {
    // Snapping back keeps rounding from piling up over a long continuous turn.
    m.rotation = r1;
    m.currentTimeMoveRotation = 0;
    return true;
  }
  const float s = m.inverseRot ? -r : r;
  // The step's turn is the same from step to step while the ratio holds: keep it.
  if (s * dt != m.stepTurnScale) {
    m.stepTurnScale = s * dt;
    m.stepTurn = Quat::Euler(rotationSpeed * m.stepTurnScale);
  }
  // On the right: the increment turns about the platform's own axes.
  m.rotation = (m.rotation * m.stepTurn).Normalized();
  return true;
}

void MovingPlatforme::OnLateFrame() {
  if (!engine::Application::IsDevMode() || moveDuration <= 0) return;
  engine::Transform& t = transform();
  Vec3 start = started_ ? p1 : (local ? t.localPosition() : t.position());
  Vec3 end = start + moveDelta;
  if (local && t.parent()) {
    start = t.parent()->TransformPoint(start);
    end = t.parent()->TransformPoint(end);
  }
  engine::Debug::DrawLine(start, end, engine::Color::Red());
}
