// The physics component types by name: loaded from a scene file with their fields, and taking
// part in contacts as loaded.
#include <gtest/gtest.h>

#include <memory>

#include "PhysicsScenes.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;

// Covers the path from type name to working collider: registration, loading from JSON, field
// values and defaults, and finally a contact made by the loaded shapes.
TEST(PhysicsTypes, CollidersLoadByNameWithTheirFieldsAndJoinTheWorld) {
  RegisterEngineTypes();
  RegisterPhysicsTypes();
  // Registering a second time must do no harm: the names are looked up, and the scene loaded,
  // after both calls.
  RegisterPhysicsTypes();
  for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider"})
    EXPECT_NE(TypeRegistry::Find(name), nullptr) << name;

  testsupport::TempDir dir;
  dir.Write("scenes/level.json", R"({"objects": [
    {"name": "Zone", "transform": {"position": [0, 0, 0], "rotation": [0, 45, 0]},
     "components": [{"$type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [2, 1, 3]}]},
    {"name": "Ball", "transform": {"position": [10, 0, 0]},
     "components": [{"$type": "SphereCollider", "radius": 0.25}]},
    {"name": "Pill", "transform": {"position": [20, 0, 0]},
     "components": [{"$type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": 2, "enabled": false}]},
    {"name": "Plain", "components": [{"$type": "SphereCollider"}, {"$type": "CapsuleCollider"}, {"$type": "BoxCollider"}]},
    {"name": "Odd", "transform": {"position": [30, 0, 0]}, "components": [{"$type": "CapsuleCollider", "direction": 5}]}
  ]})");
  // Has to exist before the scene is loaded, because the warning about the capsule's direction is
  // logged during loading.
  testsupport::LogCapture logs;
  Engine engine;
  // The world is added before the load, so the colliders join it as they are created.
  PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  AssetDatabase db(dir.Path());
  std::string error;
  ASSERT_TRUE(db.LoadScene("scenes/level.json", engine.scene(), &error)) << error;

  auto* zone = engine.scene().Find("Zone")->GetComponent<BoxCollider>();
  auto* ball = engine.scene().Find("Ball")->GetComponent<SphereCollider>();
  auto* pill = engine.scene().Find("Pill")->GetComponent<CapsuleCollider>();
  GameObject* plain = engine.scene().Find("Plain");
  // Stops the test here if a component is missing, since the checks below dereference these
  // pointers.
  ASSERT_TRUE(zone && ball && pill && plain);
  EXPECT_TRUE(zone->isTrigger);
  EXPECT_EQ(zone->center, (Vec3{0, 0.5f, 0}));
  EXPECT_EQ(zone->size, (Vec3{2, 1, 3}));
  EXPECT_FLOAT_EQ(ball->radius, 0.25f);
  EXPECT_FALSE(ball->isTrigger);
  EXPECT_FLOAT_EQ(pill->radius, 0.3f);
  EXPECT_FLOAT_EQ(pill->height, 1.5f);
  EXPECT_EQ(pill->direction, 2);
  EXPECT_FALSE(pill->enabled());
  // Defaults of a collider written with no fields.
  EXPECT_EQ(plain->GetComponent<BoxCollider>()->size, (Vec3{1, 1, 1}));
  EXPECT_FLOAT_EQ(plain->GetComponent<SphereCollider>()->radius, 0.5f);
  auto* defaultPill = plain->GetComponent<CapsuleCollider>();
  EXPECT_FLOAT_EQ(defaultPill->radius, 0.5f);
  EXPECT_FLOAT_EQ(defaultPill->height, 2.0f);
  EXPECT_EQ(defaultPill->direction, 1);
  // A capsule axis that is not x, y or z is reported and taken as y.
  EXPECT_EQ(engine.scene().Find("Odd")->GetComponent<CapsuleCollider>()->direction, 1);
  EXPECT_EQ(logs.Count(LogLevel::Warning, "CapsuleCollider: direction 5 is not 0, 1 or 2; using 1 (y axis)"), 1);
  // Seven colliders are loaded: one each on Zone, Ball, Pill and Odd and three on Plain. Leaving
  // out the disabled one on Pill gives six.
  EXPECT_EQ(world.ColliderCount(), 6u) << "the disabled capsule stays out";

  // The loaded trigger is turned and lifted by its centre: the ball touches it at its corner.
  ball->gameObject().AddComponent<physicstest::TouchRecorder>();
  // One step with the ball still at x = 10 shows it to the world apart from the zone, so the move
  // below begins a contact.
  physicstest::RunPhysicsSteps(engine, 1);
  // In the zone's own frame, turned by 45 degrees, the ball is at 1.13 along both x and z. The
  // half sizes there are 1 and 1.5, so the gap is 0.13, within the radius of 0.25. Unturned, the
  // gap would be 0.6 and nothing would touch. The colliders on Plain reach only 0.5 from the
  // origin's vertical axis, so they add nothing to the count.
  ball->transform().SetPosition({1.6f, 0.5f, 0});
  physicstest::RunPhysicsSteps(engine, 1);
  EXPECT_EQ(ball->GetComponent<physicstest::TouchRecorder>()->count, 1);
}
