// Running, turning, sensors and the ratio-driven look of the runner.
#include "game/core/runner/Player.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/obstacles/TimeRatio.h"
#include "toolkit/math/MathUtils.h"
#include "toolkit/vibration/VibrationManager.h"

using engine::Quat;
using engine::Vec3;
namespace Vibration = TAMRIK::PellorToolkit::Vibration;

namespace {
// Distance at which a waypoint counts as reached. The step that finds the runner this close only
// advances the index; movement resumes on the next step.
constexpr float kWaypointReach = 0.15f;
}

void Player::OnCreated() {
  if (winHandler) winHandler->onWin.Subscribe(*this, [this] { OnWin(); });
  if (obstacleHandler) {
    obstacleHandler->onTriggerObstacle.Subscribe(*this, [this](Obstacle& o) { OnObstacle(o); });
    obstacleHandler->onTriggerStartSection.Subscribe(*this, [this](engine::Transform& t) { OnStartSection(t); });
  }
  if (moveHandler) moveHandler->onTriggerMoveZone.Subscribe(*this, [this](MoveZone& z) { OnMoveZone(z); });
  if (targetHandler) targetHandler->onTriggerTarget.Subscribe(*this, [this](SampleTarget& t) { OnTarget(t); });
}

void Player::OnFirstFrame() {
  TimeRatio::RatioChanged.Subscribe(*this, [this](bool normal) { OnRatioChanged(normal); });
}

void Player::Go() {
  started_ = true;
  if (::CoreDef* def = CoreDef()) currentSpeed_ = def->player.runningSpeeding;
}

// Clears only started_ among the state flags, so the runner stands at the restart position until
// Go is called.
void Player::Revive(Vec3 restartPosition, Quat currentRotation, Vec3 movePos) {
  started_ = false;
  transform().SetPositionAndRotation(restartPosition, currentRotation);
  _movePos = movePos;
}

void Player::OnPhysicsStep() {
  if (!started_ || die_ || win_) return;
  RunStep(currentSpeed_ * engine::Time::DeltaTime());
  SetRunningSpeed(1);
}

// s is the distance for this step at a direction of length 1: speed 5 with a 0.02 s step gives
// 0.1, and a _movePos of length 2 would make that 0.2. During a turn _movePos is not used.
void Player::RunStep(float s) {
  engine::Transform& t = transform();
  const Vec3 p = t.position();
  if (!_isTurn) {
    t.SetPosition(p + _movePos * s);
    return;
  }
  // A zone that is gone gives n = 0, so no index is in range and the turn ends below.
  MoveZone* zone = _curZone.Get();
  const int n = zone ? static_cast<int>(zone->listPoints.size()) : 0;
  engine::GameObject* point =
      _curWaitPoint < n ? zone->listPoints[static_cast<std::size_t>(_curWaitPoint)].Get() : nullptr;
  if (!point) {
    // A zone without (live) waypoints ends the turn at once rather than freezing the runner.
    _isTurn = false;
    // Without a zone the runner keeps the direction it had before the turn.
    if (zone) _movePos = zone->movePosEnd;
    if (::CoreDef* def = CoreDef()) currentSpeed_ = def->player.runningSpeeding;
    return;
  }
  const Vec3 w = point->transform().position();
  if (Vec3::Distance(p, w) > kWaypointReach) {
    // MoveTowards stops at the waypoint instead of passing it, so a long step cannot overshoot and
    // make the runner circle back.
    const Vec3 moved = Vec3::MoveTowards(p, w, s);
    t.SetPosition(moved);
    Quat desired = t.rotation();
    engine::GameObject* next =
        _curWaitPoint < n - 1 ? zone->listPoints[static_cast<std::size_t>(_curWaitPoint + 1)].Get() : nullptr;
    engine::GameObject* last = zone->listPoints[static_cast<std::size_t>(n - 1)].Get();
    // Faces the waypoint after the one being approached, so the rotation starts before the corner.
    // On the way to the last one, or when the next is gone, the last waypoint's own rotation is
    // the goal.
    if (next)
      desired = Quat::LookRotation(next->transform().position() - moved, Vec3::Up());
    else if (last)
      desired = last->transform().rotation();
    const float smooth = CoreDef() ? CoreDef()->player.speedRotationOnTurn : 0.158f;
    t.SetRotation(TAMRIK::PellorToolkit::MathUtils::SmoothDamp(t.rotation(), desired, rotVelocity, smooth));
    return;
  }
  ++_curWaitPoint;
  // With three waypoints the index runs 0, 1, 2; reaching the third makes it 3, which ends the
  // turn.
  if (_curWaitPoint < n) return;
  engine::GameObject* last = zone->listPoints[static_cast<std::size_t>(n - 1)].Get();
  // Smoothing may still lag here, so the final rotation is set outright.
  if (last) t.SetRotation(last->transform().rotation());
  rotVelocity = Quat::Identity();
  _isTurn = false;
  if (::CoreDef* def = CoreDef()) currentSpeed_ = def->player.runningSpeeding;
  _movePos = zone->movePosEnd;
}

// Entering another zone during a turn replaces the current one and starts at its first waypoint.
void Player::OnMoveZone(MoveZone& zone) {
  _isTurn = true;
  _curZone = &zone;
  _curWaitPoint = 0;
  if (::CoreDef* def = CoreDef()) currentSpeed_ = def->player.runningSpeedingOnTurn;
}

void Player::OnStartSection(engine::Transform& marker) {
  if (started_) currentStartSectionPosition = marker.position();
}

void Player::OnObstacle(Obstacle& obstacle) {
  // A second obstacle must not replace the cause or raise onMiss again.
  if (die_) return;
  cause_ = DeathCauseOf(obstacle.gameObject());
  SetRunningSpeed(0);
  Trigger("Death");
  Vibration::VibrationManager::Vibrate(Vibration::VibrationType::BIG);
  // Set before onMiss, so its listeners already see Die() as true.
  die_ = true;
  onMiss.Invoke();
}

void Player::OnWin() {
  win_ = true;
  SetRunningSpeed(0);
  Trigger("Win");
  Vibration::VibrationManager::Vibrate(Vibration::VibrationType::BIG);
}

void Player::OnTarget(SampleTarget& target) {
  // A listener may destroy the target; the Ref then reads as null and Consume is skipped.
  engine::Ref<SampleTarget> keep(target);
  onHitTarget.Invoke(target);
  // Consumed after the listeners ran: the core controller counts it as still present.
  if (keep) keep->Consume();
}

void Player::OnRatioChanged(bool normalRatio) {
  if (anim) anim->SetBool("Freeze", !normalRatio);
  for (auto& trail : trailRenderer) {
    if (!trail) continue;
    // Old points are dropped before emission starts, so the new trail does not join up with where
    // the runner was earlier.
    if (!normalRatio) trail->Clear();
    trail->emitting = !normalRatio;
  }
  for (auto& fx : FxShock)
    if (fx) fx->SetActive(!normalRatio);
}

// Drives the animation only; currentSpeed_ is left as it is.
void Player::SetRunningSpeed(float value) {
  if (anim) anim->SetFloat("RunningSpeed", value);
}

void Player::Trigger(const char* name) {
  if (anim) anim->SetTrigger(name);
}
