// A stationary enemy of a section: once started (with the level or by its trigger) it fires a
// pooled bullet along its facing at a fixed cooldown, its clocks optionally slowed by the ratio.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/events/Signal.h"

namespace engine {
class Animator;
class Renderer;
}  // namespace engine

class Bullet;
class ObstacleController;
class TriggerMovingPlatforme;
class EnemyIA;

/// The enemies' shot signal of the current engine context.
struct EnemyIAShots {
  engine::Signal<EnemyIA&> fired;
};

class EnemyIA : public engine::Component {
 public:
  /// Seconds a bullet takes to reach its range (ratio-scaled unless ignoreFreezeBullet).
  float bulletMoveDuration = 2;
  /// Seconds between shots.
  float cooldownTimeBullet = 2;
  /// Bullet range in world units.
  float maxDistBullet = 4;
  /// Seconds to wait after activation before the first shot.
  float DelayBeforeStartShoot = 0;
  /// Stop after the first shot of each activation.
  bool ShootOneTime = false;
  /// The start delay and the cooldown run at ratio 1.
  bool ignoreFreezeCooldown = true;
  /// This enemy's bullets travel at ratio 1.
  bool ignoreFreezeBullet = false;
  /// When set, the enemy waits for this trigger instead of starting with the level.
  engine::Ref<TriggerMovingPlatforme> triggerActive;
  /// Receives the trigger "Shoot" at every shot.
  engine::Ref<engine::Animator> anim;
  engine::Ref<Bullet> prefabBullet;
  /// Where bullets appear.
  engine::Ref<engine::Transform> spawnBullet;
  engine::Ref<engine::Renderer> rendererGun;

  /// Written by the obstacle controller's initialisation and handed to each bullet.
  engine::Ref<ObstacleController> _obstacleController;
  /// Cooldown clock.
  float lastFireTime = 0;
  /// Start-delay clock.
  float delayTime = 0;
  /// The start delay is still to be served.
  bool needDelay = false;
  /// A shot is due.
  bool canShoot = false;

  template <class V>
  void Fields(V& v) {
    v("bulletMoveDuration", bulletMoveDuration);
    v("cooldownTimeBullet", cooldownTimeBullet);
    v("maxDistBullet", maxDistBullet);
    v("DelayBeforeStartShoot", DelayBeforeStartShoot);
    v("ShootOneTime", ShootOneTime);
    v("ignoreFreezeCooldown", ignoreFreezeCooldown);
    v("ignoreFreezeBullet", ignoreFreezeBullet);
    v("triggerActive", triggerActive);
    v("anim", anim);
    v("prefabBullet", prefabBullet);
    v("spawnBullet", spawnBullet);
    v("rendererGun", rendererGun);
  }

  /// Raised by every enemy at each shot (the game's sounds listen to it).
  static constexpr engine::ContextSignal<&EnemyIAShots::fired> Fired{};

  /// The enemy acts only while set.
  bool Started() const { return started_; }

  void InitIA(ObstacleController* obstacleController);
  /// The obstacle controller's start (true) and stop (false) of the level: an enemy that
  /// waits for a live trigger ignores the start (one whose trigger is gone starts with the
  /// level); the stop always applies.
  void ActivateIA(bool active);
  /// True starts a stopped enemy (its first shot is due at once, or after its start delay);
  /// an already started one is left alone. False stops it; bullets in flight keep flying.
  void Activate(bool active);

 protected:
  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;

 private:
  /// All of a shot's work happens when it starts; it then lasts one more frame.
  engine::Routine Shoot();

  bool started_ = false;
};
