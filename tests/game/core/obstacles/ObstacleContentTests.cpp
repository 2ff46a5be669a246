// Obstacles written as content: every stored field of platforms, triggers, enemies and bullets
// loads from a section template, and a cloned section's refs point inside the clone.
#include <gtest/gtest.h>

#include <string>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/render/TrailRenderer.h"
#include "game/GameTypes.h"
#include "game/core/obstacles/Bullet.h"
#include "game/core/obstacles/EnemyIA.h"
#include "game/core/obstacles/Gunner.h"
#include "game/core/obstacles/MovingPlatforme.h"
#include "game/core/obstacles/ObstacleScenes.h"
#include "game/core/obstacles/TriggerMovingPlatforme.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"

// The registration runs twice on purpose: a repeated call must leave each name findable, so
// callers need not track whether it has already happened.
TEST(ObstacleContent, EveryObstacleTypeIsRegisteredByItsContentName) {
  game::RegisterGameTypes();
  game::RegisterGameTypes();
  for (const char* name : {"ObstacleController", "MovingPlatforme", "TriggerMovingPlatforme",
                           "TriggerMovingPlatformeHandler", "EnemyIA", "Bullet", "Gunner"}) {
    // The lookup uses the very string that content writes as "$type". The assertion below it ends
    // the test on an unknown name, because the next line dereferences the descriptor.
    const engine::TypeDescriptor* type = engine::TypeRegistry::Find(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_TRUE(type->isComponent) << name;
  }
}

// The test goes from JSON on disk to a loaded template, then to a clone in the scene, and makes
// its field checks on the clone. A value lost in loading or in cloning therefore fails here. The
// last part runs the clone to prove that its references work, not just that they are set.
TEST(ObstacleContent, ASectionTemplateLoadsEveryFieldAndItsCloneRefersToItself) {
  // The two templates mix component types of the engine, the toolkit and the game, such as
  // BoxCollider, PooledObject and EnemyIA, so all three sets are registered before the first load.
  engine::RegisterEngineTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  game::RegisterGameTypes();
  obstaclescenes::RatioScope ratio;
  testsupport::TempDir dir;
  engine::Engine engine;
  engine::AssetDatabase db{dir.Path()};
  dir.Write("templates/Bullet.json", R"({"name": "Bullet",
    "components": [{"$type": "PooledObject"}, {"$type": "Bullet", "trail": "#trail"},
                   {"$type": "TrailRenderer", "$id": "trail", "time": 0.3}]})");
  // References come in two forms here. A leading # names an id within the same file, either of a
  // component (trigger) or of a game object (wall, spawn), while a plain path names another
  // template. The checks on the clone treat them differently: the first kind must point into the
  // clone, the second stays on the shared template.
  dir.Write("templates/section.json", R"({"name": "Section",
    "children": [
      {"name": "Gate", "id": "gate", "components": [
        {"$type": "TriggerMovingPlatforme", "$id": "trigger", "_ListObjectToDisable": ["#wall"]},
        {"$type": "BoxCollider", "isTrigger": true, "size": [6, 2, 1]}]},
      {"name": "Wall", "id": "wall"},
      {"name": "Platform", "components": [{"$type": "MovingPlatforme",
        "moveDuration": 1.5, "moveDelta": [0, 2, 0],
        "moveCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1, "inTangent": 2}]},
        "moveRotationDuration": 3, "rotationDelta": [0, 180, 0], "local": true, "delayBeforeStart": 0.25,
        "triggerMoving": "#trigger", "pingpong": false, "oneLoop": true, "ignoreFreeze": true,
        "ignoreFreezeDelay": false}]},
      {"name": "Enemy", "components": [{"$type": "EnemyIA",
        "bulletMoveDuration": 1.25, "cooldownTimeBullet": 3, "maxDistBullet": 6, "DelayBeforeStartShoot": 0.5,
        "ShootOneTime": true, "ignoreFreezeCooldown": false, "ignoreFreezeBullet": true,
        "triggerActive": "#trigger", "prefabBullet": "templates/Bullet.json", "spawnBullet": "#spawn"}],
       "children": [{"name": "Spawn", "id": "spawn", "transform": {"position": [0, 1, 0.5]}}]},
      {"name": "Gun", "components": [{"$type": "Gunner", "prefabBullet": "templates/Bullet.json", "cooldownTime": 1.5}]}]})");

  std::string error;
  // A failed load and a root that is not a game object both end as null here, since dynamic_cast
  // passes null through.
  auto* root = dynamic_cast<engine::GameObject*>(db.Load("templates/section.json", &error));
  ASSERT_NE(root, nullptr) << error;
  // This pointer is kept because the enemy and the gun must both end up naming this same bullet
  // component; two separately loaded copies would fail the comparisons further down.
  Bullet* bulletTemplate = db.Load<Bullet>("templates/Bullet.json", &error);
  ASSERT_NE(bulletTemplate, nullptr) << error;
  EXPECT_EQ(bulletTemplate->trail.Get(), bulletTemplate->gameObject().GetComponent<engine::TrailRenderer>());

  // From here on objects are looked up by name under the clone's transform, never under root, so a
  // reference left pointing into the template differs from the expected pointer.
  engine::GameObject& section = engine::Instantiate(*root);
  engine::Transform& t = section.transform();
  auto* trigger = t.Find("Gate")->gameObject().GetComponent<TriggerMovingPlatforme>();
  auto* platform = t.Find("Platform")->gameObject().GetComponent<MovingPlatforme>();
  auto* enemy = t.Find("Enemy")->gameObject().GetComponent<EnemyIA>();
  auto* gun = t.Find("Gun")->gameObject().GetComponent<Gunner>();
  ASSERT_TRUE(trigger && platform && enemy && gun);

  EXPECT_EQ(platform->moveDuration, 1.5f);
  EXPECT_EQ(platform->moveDelta, (engine::Vec3{0, 2, 0}));
  ASSERT_EQ(platform->moveCurve.Length(), 2);
  EXPECT_EQ(platform->moveCurve.keys[1].inTangent, 2);
  EXPECT_EQ(platform->moveRotationDuration, 3);
  EXPECT_EQ(platform->rotationDelta, (engine::Vec3{0, 180, 0}));
  EXPECT_TRUE(platform->local);
  EXPECT_EQ(platform->delayBeforeStart, 0.25f);
  EXPECT_EQ(platform->triggerMoving.Get(), trigger) << "the clone's platform names the clone's trigger";
  EXPECT_FALSE(platform->pingpong);
  EXPECT_TRUE(platform->oneLoop);
  EXPECT_TRUE(platform->ignoreFreeze);
  EXPECT_FALSE(platform->ignoreFreezeDelay);

  EXPECT_EQ(enemy->bulletMoveDuration, 1.25f);
  EXPECT_EQ(enemy->cooldownTimeBullet, 3);
  EXPECT_EQ(enemy->maxDistBullet, 6);
  EXPECT_EQ(enemy->DelayBeforeStartShoot, 0.5f);
  EXPECT_TRUE(enemy->ShootOneTime);
  EXPECT_FALSE(enemy->ignoreFreezeCooldown);
  EXPECT_TRUE(enemy->ignoreFreezeBullet);
  EXPECT_EQ(enemy->triggerActive.Get(), trigger);
  EXPECT_EQ(enemy->prefabBullet.Get(), bulletTemplate) << "templates outside the section stay shared";
  // The expected value is found by path inside the clone, so this also proves that an object id
  // written on a child resolves for a component on its parent.
  EXPECT_EQ(enemy->spawnBullet.Get(), t.Find("Enemy/Spawn"));
  EXPECT_EQ(gun->prefabBullet.Get(), bulletTemplate);
  EXPECT_EQ(gun->cooldownTime, 1.5f);

  // The trigger's lists are not part of the JSON: the platform and the enemy name the trigger, and
  // the lists hold them once a frame has run. The trigger is fired only after that.
  engine.Step(1.0f / 60.0f);
  ASSERT_EQ(trigger->_ListPlatforme.size(), 1u);
  EXPECT_EQ(trigger->_ListPlatforme[0].Get(), platform);
  ASSERT_EQ(trigger->_ListIA.size(), 1u);
  // The call stands in for something entering the gate. The platform counts as started at once,
  // although its delayBeforeStart of 0.25 s has not passed, and the wall going inactive shows that
  // the "#wall" entry was resolved to the clone's own wall.
  trigger->ActiveObstacle();
  EXPECT_TRUE(platform->Started());
  EXPECT_TRUE(enemy->Started());
  EXPECT_FALSE(t.Find("Wall")->gameObject().activeSelf());
}
