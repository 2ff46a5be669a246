// Enemy start-up, start delay, cooldown and shots: each shot takes a bullet from the pools,
// places it at the spawn point facing the enemy's way and throws it.
#include "game/core/obstacles/EnemyIA.h"

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/render/Debug.h"
#include "engine/render/Renderer.h"
#include "game/core/obstacles/Bullet.h"
#include "game/core/obstacles/ObstacleController.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/obstacles/TriggerMovingPlatforme.h"
#include "toolkit/pooling/PoolsManager.h"

using TAMRIK::PellorToolkit::Pooling::PoolsManager;

namespace {
constexpr float kGizmoHeight = 1.8f;
}

void EnemyIA::OnFirstFrame() {
  if (TriggerMovingPlatforme* trigger = triggerActive.Get()) trigger->Init(*this);
}

void EnemyIA::InitIA(ObstacleController* obstacleController) { _obstacleController = obstacleController; }

void EnemyIA::ActivateIA(bool active) {
  if (!active) {
    started_ = false;
    return;
  }
  if (!triggerActive) Activate(true);
}

void EnemyIA::Activate(bool active) {
  if (!active) {
    started_ = false;
    return;
  }
  if (started_) return;
  started_ = true;
  // Once set, needDelay is cleared only by serving the delay.
  if (DelayBeforeStartShoot > 0) needDelay = true;
  canShoot = true;
  lastFireTime = 0;
  delayTime = 0;
}

void EnemyIA::OnPhysicsStep() {
  if (!started_) return;
  const float dt = engine::Time::DeltaTime();
  // The ratio is program-wide, so an enemy the controller never registered follows it too.
  const float r = ignoreFreezeCooldown ? 1.0f : TimeRatio::currentRatio();
  if (needDelay) {
    delayTime += r * dt;
    if (delayTime >= DelayBeforeStartShoot) {
      StartRoutine(Shoot());
      needDelay = false;
    }
    return;
  }
  if (canShoot) StartRoutine(Shoot());
  // The cooldown clock runs independently of the shots: the next shot leaves the step after it.
  lastFireTime += r * dt;
  if (lastFireTime >= cooldownTimeBullet) {
    lastFireTime = 0;
    canShoot = true;
  }
}

engine::Routine EnemyIA::Shoot() {
  if (engine::Animator* animator = anim.Get()) animator->SetTrigger("Shoot");
  canShoot = false;
  if (Bullet* prefab = prefabBullet.Get()) {
    Bullet* bullet = PoolsManager::InstantiatePrefab(*prefab, transform().parent(), engine::Vec3::Zero(),
                                                     engine::Quat::Identity(), false);
    if (bullet) {
      engine::Transform& t = bullet->transform();
      t.SetPosition(spawnBullet ? spawnBullet->position() : transform().position());
      t.SetForward(transform().forward());
      bullet->gameObject().SetActive(true);
      bullet->ThrowAtSpeed(bulletMoveDuration, maxDistBullet, ignoreFreezeBullet, _obstacleController.Get());
    }
  } else {
    engine::Log::Warning("EnemyIA: no bullet template to fire", this);
  }
  Fired.Invoke(*this);
  if (ShootOneTime) started_ = false;
  co_await engine::NextFrame{};
}

void EnemyIA::OnLateFrame() {
  if (!engine::Application::IsDevMode()) return;
  const engine::Vec3 up{0, kGizmoHeight, 0};
  const engine::Vec3 from = transform().position() + up;
  engine::Debug::DrawLine(from, from + transform().forward() * maxDistBullet, engine::Color::Blue());
}
