// Enemies and bullets: shot timing with start delays and cooldowns under the shared ratio,
// single shots, bullet flights and their return to the pool, and reuse of pooled bullets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/obstacles/Bullet.h"
#include "game/core/obstacles/EnemyIA.h"
#include "game/core/obstacles/ObstacleController.h"
#include "game/core/obstacles/ObstacleScenes.h"
#include "game/core/obstacles/TimeRatio.h"
#include "support/LogCapture.h"
#include "toolkit/pooling/PooledObjectListener.h"
#include "toolkit/pooling/PoolingScenes.h"

using engine::Quat;
using engine::Vec3;
using obstaclescenes::RatioScope;
using obstaclescenes::RunSeconds;
using obstaclescenes::RunSteps;

namespace {

struct HandOut {
  float time;
  Bullet* bullet;
  int trailPoints;
};

// Clones share this pointer (it is no stored field); it points at the running test's list.
std::vector<HandOut>* handOuts = nullptr;

/// On a child of the bullet template: records every hand-out, after the bullet's own reset.
struct HandOutRecorder : engine::Component, TAMRIK::PellorToolkit::PooledObjectListener {
  void OnRelease() override {}
  void OnReset() override {
    if (!handOuts) return;
    Bullet* bullet = transform().parent()->gameObject().GetComponent<Bullet>();
    handOuts->push_back({engine::Time::FixedTime(), bullet, bullet->trail ? bullet->trail->positionCount() : -1});
  }
};

/// A pooled bullet template, a pool manager, an obstacle controller and an enemy at the origin
/// facing +x with its spawn point one unit ahead of it, not started yet.
struct ShooterRig {
  engine::Scene templates{false, "templates"};
  std::vector<HandOut> shots;
  RatioScope ratio;
  testsupport::LogCapture logs;
  engine::Engine engine;
  Bullet* bulletTemplate = nullptr;
  poolingscenes::PoolsManager* pools = nullptr;
  ObstacleController* controller = nullptr;
  EnemyIA* enemy = nullptr;

  ShooterRig() {
    handOuts = &shots;
    engine::GameObject& root = poolingscenes::PooledTemplate(templates, "Bullet");
    bulletTemplate = &root.AddComponent<Bullet>();
    bulletTemplate->trail = &root.AddComponent<engine::TrailRenderer>();
    templates.CreateGameObject("Recorder", &root.transform()).AddComponent<HandOutRecorder>();

    pools = &poolingscenes::MakeManager(engine.scene());
    controller = &engine.scene().CreateGameObject("Obstacles").AddComponent<ObstacleController>();
    engine::GameObject& section = engine.scene().CreateGameObject("Section");
    engine::GameObject& go = engine.scene().CreateGameObject("Enemy", &section.transform());
    go.transform().SetRotation(Quat::Euler(0, 90, 0));
    enemy = &go.AddComponent<EnemyIA>();
    enemy->prefabBullet = bulletTemplate;
    engine::GameObject& spawn = engine.scene().CreateGameObject("Spawn", &go.transform());
    spawn.transform().SetLocalPosition({0, 0.5f, 1});
    enemy->spawnBullet = &spawn.transform();
    enemy->InitIA(controller);
    RunSteps(engine, 1);
  }
  ~ShooterRig() { handOuts = nullptr; }

  /// Starts the enemy and returns the physics time of the start.
  float Activate() {
    enemy->ActivateIA(true);
    return engine::Time::FixedTime();
  }
};

}  // namespace

TEST(EnemyIA, ShotsFollowTheStartDelayAndTheCooldownUnderTheRatio) {
  struct Case {
    const char* name;
    bool ignoreFreezeCooldown;
    float ratio;
    float delay;
    float firstShot;      // seconds after activation
    float firstInterval;  // between the first two shots
    float interval;       // between the next ones
  };
  // Pinned to the physics step (0.02 s). The clocks add whole steps in single precision, where
  // fifty steps of 0.02 fall just short of 1: a clock due after n steps completes on step n + 1.
  // The cooldown clock completes on one step and the shot leaves on the next; it runs from
  // activation on, but after a start delay only from the step after the delayed shot.
  const Case cases[] = {
      {"defaults", true, 1, 0, 0.02f, 2.02f, 2.02f},
      {"cooldown ignores the slowing", true, 0.5f, 0, 0.02f, 2.02f, 2.02f},
      {"cooldown follows the slowing", false, 0.5f, 0, 0.02f, 4.02f, 4.02f},
      {"one second of delay", true, 1, 1, 1.02f, 2.04f, 2.02f},
      {"slowed delay and cooldown", false, 0.5f, 1, 2.02f, 4.04f, 4.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShooterRig rig;
    TimeRatio::SetCurrentRatio(c.ratio);
    rig.enemy->ignoreFreezeCooldown = c.ignoreFreezeCooldown;
    rig.enemy->DelayBeforeStartShoot = c.delay;
    rig.enemy->bulletMoveDuration = 0.5f;
    rig.enemy->ignoreFreezeBullet = true;
    const float start = rig.Activate();
    RunSeconds(rig.engine, c.firstShot + 2.5f * c.interval);
    ASSERT_EQ(rig.shots.size(), 3u);
    // A shot one step early or late (or at activation) fails.
    constexpr float kWithinAStep = 0.005f;
    EXPECT_NEAR(rig.shots[0].time - start, c.firstShot, kWithinAStep);
    EXPECT_NEAR(rig.shots[1].time - rig.shots[0].time, c.firstInterval, kWithinAStep);
    EXPECT_NEAR(rig.shots[2].time - rig.shots[1].time, c.interval, kWithinAStep);
  }
}

TEST(EnemyIA, ShootOneTimeFiresOncePerActivation) {
  ShooterRig rig;
  rig.enemy->ShootOneTime = true;
  rig.Activate();
  RunSeconds(rig.engine, 6);
  EXPECT_EQ(rig.shots.size(), 1u);
  EXPECT_FALSE(rig.enemy->Started());
  rig.enemy->Activate(false);
  rig.Activate();
  RunSeconds(rig.engine, 6);
  EXPECT_EQ(rig.shots.size(), 2u);
}

TEST(EnemyIA, StoppingTheEnemyLeavesItsBulletFlying) {
  ShooterRig rig;
  rig.Activate();
  RunSteps(rig.engine, 2);
  ASSERT_EQ(rig.shots.size(), 1u);
  Bullet& bullet = *rig.shots[0].bullet;
  rig.enemy->ActivateIA(false);
  const float x = bullet.transform().position().x;
  RunSeconds(rig.engine, 0.5f);
  EXPECT_GT(bullet.transform().position().x, x + 0.9f);
  RunSeconds(rig.engine, 2);
  EXPECT_EQ(rig.shots.size(), 1u);
  EXPECT_FALSE(bullet.gameObject().activeSelf()) << "back in its pool at the end of its range";
}

TEST(EnemyIA, AShotWithoutBulletTemplateOnlyWarns) {
  ShooterRig rig;
  rig.enemy->prefabBullet = nullptr;
  rig.Activate();
  RunSteps(rig.engine, 2);
  EXPECT_TRUE(rig.shots.empty());
  EXPECT_EQ(rig.logs.Count(engine::LogLevel::Warning, "EnemyIA: no bullet template to fire"), 1);
  EXPECT_FALSE(rig.enemy->canShoot) << "the shot still counts: the cooldown goes on";
}

TEST(Bullet, FlightCoversItsRangeInItsDurationDividedByTheRatioThenReturnsToThePool) {
  struct Case {
    float ratio;
    bool ignoreFreezeBullet;
    float seconds;
  };
  for (const Case c : {Case{1, false, 2}, Case{0.25f, false, 8}, Case{0.25f, true, 2}}) {
    SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << (c.ignoreFreezeBullet ? " ignoring" : ""));
    ShooterRig rig;
    TimeRatio::SetCurrentRatio(c.ratio);
    rig.enemy->ShootOneTime = true;
    rig.enemy->ignoreFreezeBullet = c.ignoreFreezeBullet;
    rig.Activate();
    RunSteps(rig.engine, 1);
    ASSERT_EQ(rig.shots.size(), 1u);
    Bullet& bullet = *rig.shots[0].bullet;
    // Placed at the spawn point, facing the enemy's way (+x), range 4 along it.
    const Vec3 spawn = rig.enemy->spawnBullet->position();
    EXPECT_NEAR((bullet.origin - spawn).Magnitude(), 0, 1e-4f);
    EXPECT_NEAR((bullet.dest - (spawn + Vec3{4, 0, 0})).Magnitude(), 0, 1e-4f);
    EXPECT_TRUE(bullet.Started());

    RunSeconds(rig.engine, c.seconds / 2);
    EXPECT_NEAR(bullet.transform().position().x, spawn.x + 2, 0.05f);
    EXPECT_TRUE(bullet.gameObject().activeSelf());
    RunSeconds(rig.engine, c.seconds / 2 - 0.1f);
    EXPECT_TRUE(bullet.gameObject().activeSelf()) << "still short of its range";
    RunSeconds(rig.engine, 0.2f);
    EXPECT_FALSE(bullet.gameObject().activeSelf());
    EXPECT_FALSE(bullet.Started());
    EXPECT_EQ(bullet.transform().parent(), rig.pools->PoolsContainer().Get());
  }
}

TEST(Bullet, AReusedBulletKeepsTheControllerOfItsFirstThrowAndStartsWithAClearTrail) {
  ShooterRig rig;
  rig.enemy->bulletMoveDuration = 0.5f;
  rig.Activate();
  RunSeconds(rig.engine, 0.7f);  // the first bullet is back in its pool
  ObstacleController& other = rig.engine.scene().CreateGameObject("Other").AddComponent<ObstacleController>();
  rig.enemy->InitIA(&other);
  Bullet& first = *rig.shots[0].bullet;
  first.trail->AddPosition({1, 2, 3});
  RunSeconds(rig.engine, 1.5f);

  ASSERT_EQ(rig.shots.size(), 2u);
  EXPECT_EQ(rig.shots[1].bullet, &first) << "the pool hands out the parked bullet again";
  EXPECT_EQ(rig.shots[1].trailPoints, 0);
  EXPECT_EQ(first._obstacleController.Get(), rig.controller);
}

TEST(Bullet, ABulletWithoutObstacleControllerDoesNotFly) {
  ShooterRig rig;
  rig.enemy->_obstacleController = nullptr;
  rig.Activate();
  RunSteps(rig.engine, 1);
  ASSERT_EQ(rig.shots.size(), 1u);
  Bullet& bullet = *rig.shots[0].bullet;
  const Vec3 at = bullet.transform().position();
  RunSeconds(rig.engine, 3);
  EXPECT_EQ(bullet.transform().position(), at);
  EXPECT_TRUE(bullet.gameObject().activeSelf());
}

TEST(Bullet, AFlightOfNoDurationEndsAtItsRangeAtOnce) {
  ShooterRig rig;
  rig.enemy->bulletMoveDuration = 0;
  rig.enemy->ShootOneTime = true;
  rig.Activate();
  RunSteps(rig.engine, 1);
  ASSERT_EQ(rig.shots.size(), 1u);
  Bullet& bullet = *rig.shots[0].bullet;
  RunSteps(rig.engine, 2);
  EXPECT_FALSE(bullet.gameObject().activeSelf());
  EXPECT_NEAR((bullet.transform().position() - bullet.dest).Magnitude(), 0, 1e-4f);
}
