// Ray and sphere queries of the physics world, and when they see moved transforms: at once
// with automatic synchronisation, only after a step or an explicit sync without it.
#include <gtest/gtest.h>

#include <memory>

#include "PhysicsScenes.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using physicstest::AddBody;
using physicstest::RunPhysicsSteps;

// Both boxes are unit cubes, so the near one spans x from -0.5 to 0.5 and the far one from 2.5 to
// 3.5.
TEST(PhysicsQueries, RaycastFindsTheNearestSurfaceWithinReach) {
  Engine engine;
  PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  auto& nearBox = AddBody<BoxCollider>(engine.scene(), "near", {0, 0, 0}, false);
  auto& farBox = AddBody<BoxCollider>(engine.scene(), "far", {3, 0, 0}, false);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({-5, 0, 0}, {2, 0, 0}, 10, hit));  // direction need not be unit length
  EXPECT_EQ(hit.collider, &nearBox);
  // Distance is in world units, from -5 to the face at -0.5. Counted in lengths of the direction
  // vector it would be 2.25.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 0.0f, 1e-3f);

  // A reach of 4 ends at x = -1, short of the face. The other misses are a zero direction, a
  // negative reach and a ray at y = 2 that passes above the boxes, whose tops are at 0.5.
  EXPECT_FALSE(world.Raycast({-5, 0, 0}, {1, 0, 0}, 4, hit));
  EXPECT_FALSE(world.Raycast({-5, 0, 0}, {0, 0, 0}, 10, hit));
  EXPECT_FALSE(world.Raycast({-5, 0, 0}, {1, 0, 0}, -1, hit));
  EXPECT_FALSE(world.Raycast({-5, 2, 0}, {1, 0, 0}, 10, hit));

  // From inside the near box, the ray leaves it and hits the far one.
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, 10, hit));
  EXPECT_EQ(hit.collider, &farBox);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

// Triggers are hit by default; passing false as the last argument skips the zone, and the ray goes
// on to the wall's face at x = 2.5, which is 7.5 from the start.
TEST(PhysicsQueries, RaycastCanPassThroughTriggers) {
  Engine engine;
  PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  auto& zone = AddBody<BoxCollider>(engine.scene(), "zone", {0, 0, 0}, true);
  auto& wall = AddBody<BoxCollider>(engine.scene(), "wall", {3, 0, 0}, false);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({-5, 0, 0}, {1, 0, 0}, 20, hit));
  EXPECT_EQ(hit.collider, &zone);
  ASSERT_TRUE(world.Raycast({-5, 0, 0}, {1, 0, 0}, 20, hit, false));
  EXPECT_EQ(hit.collider, &wall);
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST(PhysicsQueries, OverlapSphereListsEveryTouchingColliderOnce) {
  Engine engine;
  PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  auto& ball = AddBody<SphereCollider>(engine.scene(), "ball", {0, 0, 0}, false);
  auto& zone = AddBody<BoxCollider>(engine.scene(), "zone", {3, 0, 0}, true);
  AddBody<BoxCollider>(engine.scene(), "far", {10, 0, 0}, false);
  // Starts with stale entries to show that a query replaces the contents of the list instead of
  // appending to it.
  std::vector<Collider*> found{nullptr, nullptr, nullptr};

  // Ball and zone each have their surface 1 away from this centre, on opposite sides, so a radius
  // of 1.1 reaches both and 0.4 reaches neither. Their order in the result is not fixed, hence the
  // searches.
  world.OverlapSphere({1.5f, 0, 0}, 1.1f, found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(std::find(found.begin(), found.end(), &ball), found.end());
  EXPECT_NE(std::find(found.begin(), found.end(), &zone), found.end());

  world.OverlapSphere({1.5f, 0, 0}, 0.4f, found);
  EXPECT_TRUE(found.empty());
  // A negative radius finds nothing, even at the centre of the ball.
  world.OverlapSphere({0, 0, 0}, -1, found);
  EXPECT_TRUE(found.empty());
  // A zero radius acts as a point test: the point lies inside the zone, so the zone is found.
  world.OverlapSphere({3, 0, 0}, 0, found);
  EXPECT_EQ(found, (std::vector<Collider*>{&zone}));
}

TEST(PhysicsQueries, AutomaticSyncDecidesWhetherAQuerySeesAMovedTransform) {
  // What happens between moving the box and querying; Nothing leaves the query itself as the only
  // chance to synchronise.
  enum class Then { Nothing, SyncTransforms, PhysicsStep };
  struct Case {
    const char* name;
    bool autoSync;
    Then then;
    bool seesNewPlace;
  };
  const Case cases[] = {
      {"auto sync on", true, Then::Nothing, true},
      {"auto sync off", false, Then::Nothing, false},
      {"auto sync off, explicit sync", false, Then::SyncTransforms, true},
      {"auto sync off, next physics step", false, Then::PhysicsStep, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
    EXPECT_TRUE(world.AutoSyncTransforms());
    world.SetAutoSyncTransforms(c.autoSync);
    EXPECT_EQ(world.AutoSyncTransforms(), c.autoSync);
    auto& box = AddBody<BoxCollider>(engine.scene(), "box", {0, 0, 0}, false);
    // Places the box at the origin in the world first, so that without a sync the queries have an
    // old position to answer from.
    RunPhysicsSteps(engine, 1);
    box.transform().SetPosition({2, 0, 0});
    // A collider that joins meanwhile is placed by the same synchronisation.
    auto& late = AddBody<SphereCollider>(engine.scene(), "late", {0, 5, 0}, false);
    if (c.then == Then::SyncTransforms) world.SyncTransforms();
    if (c.then == Then::PhysicsStep) RunPhysicsSteps(engine, 1);

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({-5, 0, 0}, {1, 0, 0}, 20, hit));
    // The box's near face is at x = 1.5 once the move is seen, 6.5 from the ray's start, and at
    // -0.5 before that, 4.5 away.
    EXPECT_NEAR(hit.distance, c.seesNewPlace ? 6.5f : 4.5f, 1e-3f);
    std::vector<Collider*> found;
    world.OverlapSphere({2, 0, 0}, 0.1f, found);
    EXPECT_EQ(found.size(), c.seesNewPlace ? 1u : 0u);
    // Without a sync the late collider is not found at all, since it has never been placed in the
    // world.
    world.OverlapSphere({0, 5, 0}, 0.1f, found);
    EXPECT_EQ(found, c.seesNewPlace ? std::vector<Collider*>{&late} : std::vector<Collider*>{});
  }
}

TEST(PhysicsQueries, PrewarmReportsNothingAndTheNextStepStillDoes) {
  // Declared before the engine so that it is destroyed after it; the recorder in the scene keeps a
  // pointer to this log.
  std::vector<std::string> log;
  Engine engine;
  PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  physicstest::BuildStaticBoxRow(engine.scene(), 200);
  auto& sensor = AddBody<SphereCollider>(engine.scene(), "sensor", {0, 5, 0}, true, &log);
  RunPhysicsSteps(engine, 1);
  // The sensor now overlaps the piece at the origin and no other, as the next piece starts at x =
  // 1.5. The contact is therefore already waiting when Prewarm runs, yet must be left for the real
  // step to report.
  sensor.transform().SetPosition({0, 0.5f, 0});
  world.Prewarm(3);
  EXPECT_TRUE(log.empty());
  RunPhysicsSteps(engine, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"sensor<piece"}));
  // The 200 pieces never move and are not counted; only the sensor is.
  EXPECT_EQ(world.MovingColliderCount(), 1u);
}

// After 160 steps of 0.5 the runner and sensor are at x = 80, above the piece with index 40. Many
// small moves followed by a long jump check that lookups do not keep answering from places already
// left.
TEST(PhysicsQueries, QueriesFindMovingCollidersWhereTheyAreNowAmongManyOthers) {
  Engine engine;
  PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  physicstest::BuildStaticBoxRow(engine.scene(), 100);
  auto& runner = AddBody<BoxCollider>(engine.scene(), "runner", {0, 3, 0}, false);
  auto& sensor = AddBody<SphereCollider>(engine.scene(), "sensor", {0, 6, 0}, true);
  RunPhysicsSteps(engine, 1);
  // Far along the row in small steps, then one jump back.
  for (int step = 1; step <= 160; ++step) {
    runner.transform().SetPosition({0.5f * step, 3, 0});
    sensor.transform().SetPosition({0.5f * step, 6, 0});
    RunPhysicsSteps(engine, 1);
  }
  RaycastHit hit;
  // Going down from y = 10, the ray meets the sensor's top at 6.5, the runner's at 3.5 and the
  // piece's at 0.5. Skipping triggers gives the runner at distance 6.5.
  ASSERT_TRUE(world.Raycast({80, 10, 0}, {0, -1, 0}, 20, hit, false));
  EXPECT_EQ(hit.collider, &runner);
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  ASSERT_TRUE(world.Raycast({80, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.collider, &sensor);
  std::vector<Collider*> found;
  world.OverlapSphere({80, 3, 0}, 0.2f, found);
  EXPECT_EQ(found, std::vector<Collider*>{&runner});
  // The runner started here, so an entry left behind would show up.
  world.OverlapSphere({0, 3, 0}, 0.2f, found);
  EXPECT_TRUE(found.empty());

  // No step follows this jump; the queries see it through automatic synchronisation, which is on
  // by default. With the runner gone from x = 80, the same ray falls through to the static piece.
  runner.transform().SetPosition({10, 3, 0});
  world.OverlapSphere({10, 3, 0}, 0.2f, found);
  EXPECT_EQ(found, std::vector<Collider*>{&runner});
  ASSERT_TRUE(world.Raycast({80, 10, 0}, {0, -1, 0}, 20, hit, false));
  EXPECT_EQ(hit.collider->gameObject().Name(), "piece");
}
