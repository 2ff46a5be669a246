// Platform triggers: what registers with them, what firing starts and hides, firing twice,
// and the runner's sensor firing them through physics contacts.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/obstacles/EnemyIA.h"
#include "game/core/obstacles/MovingPlatforme.h"
#include "game/core/obstacles/ObstacleScenes.h"
#include "game/core/obstacles/TriggerMovingPlatforme.h"
#include "game/core/runner/TriggerMovingPlatformeHandler.h"
#include "support/LogCapture.h"

using engine::Vec3;
using obstaclescenes::RatioScope;
using obstaclescenes::RunSeconds;
using obstaclescenes::RunSteps;

namespace {

// Checks that a trigger holds back the platform and enemy that name it until it fires, and that
// firing starts them and switches off the listed objects. The helpers build members pointing at a
// given trigger, and the frames run afterwards let them enter its lists. Two tests fire by calling
// ActiveObstacle, the last through a moving sensor and physics contacts. Each RatioScope is
// declared before its engine, so the program-wide ratio and energy are put back after the engine
// is gone.
MovingPlatforme& AddPlatform(engine::Scene& scene, TriggerMovingPlatforme& trigger) {
  auto& platform = scene.CreateGameObject("Platform").AddComponent<MovingPlatforme>();
  platform.moveDuration = 1;
  platform.moveDelta = {10, 0, 0};
  platform.triggerMoving = &trigger;
  return platform;
}

EnemyIA& AddEnemy(engine::Scene& scene, TriggerMovingPlatforme& trigger) {
  auto& enemy = scene.CreateGameObject("Enemy").AddComponent<EnemyIA>();
  enemy.triggerActive = &trigger;
  return enemy;
}

}  // namespace

TEST(TriggerMovingPlatforme, FiringStartsWhatNamesItAndHidesItsObjectsAndFiringAgainStartsNothingNew) {
  RatioScope ratio;
  testsupport::LogCapture logs;  // the enemy has no bullet template: its shots only warn
  engine::Engine engine;
  engine::Scene& scene = engine.scene();
  auto& trigger = scene.CreateGameObject("Gate").AddComponent<TriggerMovingPlatforme>();
  MovingPlatforme& platform = AddPlatform(scene, trigger);
  EnemyIA& enemy = AddEnemy(scene, trigger);
  engine::GameObject& wall = scene.CreateGameObject("Wall");
  trigger._ListObjectToDisable.emplace_back(&wall);
  // The members register themselves, as the test sets nothing but their trigger pointers. Running
  // three frames rather than one shows that later frames add no second entry.
  RunSteps(engine, 3);
  ASSERT_EQ(trigger._ListPlatforme.size(), 1u) << "registered once, before the first frame";
  ASSERT_EQ(trigger._ListIA.size(), 1u);

  // For members with a trigger the ordinary start call must have no effect, so a later true from
  // Started() is down to ActiveObstacle alone.
  platform.ActivatePlateforme(true);
  enemy.ActivateIA(true);
  EXPECT_FALSE(platform.Started()) << "waits for its trigger";
  EXPECT_FALSE(enemy.Started());

  trigger.ActiveObstacle();
  EXPECT_TRUE(platform.Started());
  EXPECT_TRUE(enemy.Started());
  EXPECT_FALSE(wall.activeSelf());

  // 0.3 s is 15 steps of 0.02 s, still inside the platform's 1 s move. No frame runs between
  // reading the clocks and firing again, so a restart would show as a changed value.
  RunSeconds(engine, 0.3f);
  const float clock = platform.motion.currentTimeMove;
  const float cooldown = enemy.lastFireTime;
  ASSERT_GT(clock, 0);
  trigger.ActiveObstacle();
  EXPECT_EQ(platform.motion.currentTimeMove, clock) << "a started platform is not restarted";
  EXPECT_EQ(enemy.lastFireTime, cooldown) << "a started enemy is not restarted";
  EXPECT_FALSE(wall.activeSelf());

  platform.ActivatePlateforme(false);
  EXPECT_FALSE(platform.Started()) << "the level's stop applies to triggered platforms too";
}

TEST(TriggerMovingPlatforme, MembersDestroyedSinceRegistrationAreSkipped) {
  RatioScope ratio;
  engine::Engine engine;
  engine::Scene& scene = engine.scene();
  auto& trigger = scene.CreateGameObject("Gate").AddComponent<TriggerMovingPlatforme>();
  MovingPlatforme& gone = AddPlatform(scene, trigger);
  MovingPlatforme& kept = AddPlatform(scene, trigger);
  engine::GameObject& wall = scene.CreateGameObject("Wall");
  trigger._ListObjectToDisable.emplace_back(&scene.CreateGameObject("Removed"));
  trigger._ListObjectToDisable.emplace_back(&wall);
  // Both platforms must be registered before one is destroyed, or the trigger would have no dead
  // member to skip.
  RunSteps(engine, 1);
  engine::DestroyImmediate(gone.gameObject());
  engine::DestroyImmediate(*trigger._ListObjectToDisable.front().GetObject());

  trigger.ActiveObstacle();
  EXPECT_TRUE(kept.Started());
  EXPECT_FALSE(wall.activeSelf());
}

TEST(TriggerMovingPlatformeHandler, TheRunnersSensorFiresTheTriggerAboveTheVolumeItEnters) {
  RatioScope ratio;
  engine::Engine engine;
  engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::Scene& scene = engine.scene();

  // The trigger component sits on the volume's parent: the nearest one above counts.
  engine::GameObject& gate = scene.CreateGameObject("Gate");
  auto& trigger = gate.AddComponent<TriggerMovingPlatforme>();
  engine::GameObject& volume = scene.CreateGameObject("Volume", &gate.transform());
  volume.transform().SetPosition({0, 0.5f, 10});
  auto& volumeBox = volume.AddComponent<engine::BoxCollider>();
  volumeBox.isTrigger = true;
  volumeBox.size = {6, 2, 1};
  // A plain obstacle on the way: the sensor touches it first and must not mind.
  engine::GameObject& crate = scene.CreateGameObject("Crate");
  crate.transform().SetPosition({0, 0.5f, 5});
  crate.AddComponent<engine::BoxCollider>();
  // The platform is no child of the gate. Its one link is triggerMoving, so its start shows that
  // the sensor found the component on the gate.
  MovingPlatforme& platform = AddPlatform(scene, trigger);

  engine::GameObject& sensor = scene.CreateGameObject("Sensor");
  auto& sensorBox = sensor.AddComponent<engine::BoxCollider>();
  sensorBox.isTrigger = true;
  sensorBox.size = {0.5f, 1, 0.5f};
  sensor.AddComponent<TriggerMovingPlatformeHandler>();
  // trackLength keeps its default of 0, which turns off the wrap back to z = 0.
  sensor.AddComponent<obstaclescenes::TrackRunner>().speed = 10;
  sensor.transform().SetPosition({0, 0.5f, 0});

  // At 10 units a second a step covers 0.2 units, so 40 steps end at z = 8 and 20 more at z = 12.
  // Steps that short cannot jump over a volume 1 unit deep.
  RunSeconds(engine, 0.8f);  // at z = 8: past the crate, not at the gate yet
  EXPECT_FALSE(platform.Started());
  RunSeconds(engine, 0.4f);  // at z = 12: through the gate
  EXPECT_TRUE(platform.Started());
}
