// Begin-touch reports of the physics world: once per contact, on both objects, only for pairs
// with a trigger, from the first step a collider is there, and safe against callbacks that destroy.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PhysicsScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using physicstest::AddBody;
using physicstest::RunPhysicsSteps;
using physicstest::TouchRecorder;
using Log = std::vector<std::string>;

namespace {

// The engine takes ownership of the world through the moved pointer, so the returned reference is
// good only as long as the engine is. Tests that don't query the world drop it.
PhysicsWorld& AddWorld(Engine& engine) { return engine.AddSystem(std::make_unique<PhysicsWorld>()); }

}  // namespace

TEST(TriggerContacts, BeginTouchIsReportedOnceOnBothSidesAndAgainAfterSeparating) {
  // Declared before the engine so that it is destroyed after it: the recorders hold a raw pointer
  // to this log.
  Log log;
  Engine engine;
  AddWorld(engine);
  auto& sensor = AddBody<BoxCollider>(engine.scene(), "sensor", {0, 0, 0}, true, &log);
  auto& wall = AddBody<BoxCollider>(engine.scene(), "wall", {5, 0, 0}, false, &log);
  // A disabled component on a touching object is not told.
  auto& asleep = wall.gameObject().AddComponent<TouchRecorder>();
  // This recorder has no log, so its own count is what shows whether it was told. The wall's other
  // recorder, added by AddBody, is the one that writes "wall<sensor".
  asleep.SetEnabled(false);
  RunPhysicsSteps(engine, 1);
  EXPECT_TRUE(log.empty());

  // Unit boxes on one axis overlap while their centres are less than 1 apart, so 5 is clear and
  // 0.5 touches. Five steps at rest there must still leave a single entry per side.
  wall.transform().SetPosition({0.5f, 0, 0});
  RunPhysicsSteps(engine, 5);
  // The comparison covers order as well: the sensor, added first, hears before the wall.
  EXPECT_EQ(log, (Log{"sensor<wall", "wall<sensor"}));
  EXPECT_EQ(asleep.count, 0);

  // The steps run out here are what end the contact. Going from 0.5 straight to 0.9 would keep the
  // boxes overlapping, with no separation for the world to see.
  wall.transform().SetPosition({5, 0, 0});
  RunPhysicsSteps(engine, 2);
  EXPECT_EQ(log.size(), 2u);

  wall.transform().SetPosition({0.9f, 0, 0});
  RunPhysicsSteps(engine, 3);
  EXPECT_EQ(log, (Log{"sensor<wall", "wall<sensor", "sensor<wall", "wall<sensor"}));
  (void)sensor;
}

TEST(TriggerContacts, OnlyPairsWithATriggerAreReported) {
  struct Case {
    bool firstTrigger, secondTrigger;
    // Log entries from both recorders together, so one reported contact counts as 2.
    std::size_t expectedCalls;
  };
  for (const Case& c : {Case{true, true, 2}, Case{true, false, 2}, Case{false, true, 2}, Case{false, false, 0}}) {
    SCOPED_TRACE(testing::Message() << c.firstTrigger << " " << c.secondTrigger);
    Log log;
    Engine engine;
    AddWorld(engine);
    auto& a = AddBody<SphereCollider>(engine.scene(), "a", {-3, 0, 0}, c.firstTrigger, &log);
    auto& b = AddBody<SphereCollider>(engine.scene(), "b", {3, 0, 0}, c.secondTrigger, &log);
    // One step while the spheres are 6 apart makes the later overlap the result of a move, not of
    // appearing together.
    RunPhysicsSteps(engine, 1);
    a.transform().SetPosition({-0.2f, 0, 0});
    b.transform().SetPosition({0.2f, 0, 0});
    RunPhysicsSteps(engine, 2);
    EXPECT_EQ(log.size(), c.expectedCalls);
  }
}

TEST(TriggerContacts, CollidersThatAppearOverlappingAreReportedAtTheFirstStepWithoutMoving) {
  struct Case {
    // firstMovedBefore runs a step with "a" still at its far place, so the world sees it travel to
    // the origin. Otherwise the world's first step already finds it there. "b" is new to the world
    // in both variants.
    bool firstTrigger, secondTrigger, firstMovedBefore;
    std::size_t expectedCalls;
  };
  const Case cases[] = {
      {true, true, false, 2},   {true, false, false, 2}, {false, true, false, 2},
      {false, false, false, 0}, {true, false, true, 2},  {false, true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstTrigger << c.secondTrigger << c.firstMovedBefore);
    Log log;
    Engine engine;
    PhysicsWorld& world = AddWorld(engine);
    auto& a = AddBody<BoxCollider>(engine.scene(), "a", {9, 9, 9}, c.firstTrigger, &log);
    if (c.firstMovedBefore) RunPhysicsSteps(engine, 1);
    // Placed after creation in the same frame, as a level builder does.
    a.transform().SetPosition({0, 0, 0});
    AddBody<BoxCollider>(engine.scene(), "b", {0.5f, 0, 0}, c.secondTrigger, &log);
    // A single step has to be enough, since a report that came one step late would fail the next
    // check.
    RunPhysicsSteps(engine, 1);
    EXPECT_EQ(log.size(), c.expectedCalls);
    // Nothing moves afterwards: the touch is not reported again.
    RunPhysicsSteps(engine, 5);
    EXPECT_EQ(log.size(), c.expectedCalls);
    // The count still holds "a" after five steps at rest, so it tells which colliders have moved
    // since the world first stepped them, not which are in motion now.
    EXPECT_EQ(world.MovingColliderCount(), c.firstMovedBefore ? 1u : 0u);
  }
}

TEST(TriggerContacts, StillCollidersApartStayUnpairedUntilOneMovesIn) {
  Log log;
  Engine engine;
  PhysicsWorld& world = AddWorld(engine);
  AddBody<BoxCollider>(engine.scene(), "a", {0, 0, 0}, true, &log);
  auto& b = AddBody<BoxCollider>(engine.scene(), "b", {3, 0, 0}, false, &log);
  RunPhysicsSteps(engine, 5);
  EXPECT_TRUE(log.empty());
  // Being placed before the first step does not count as moving, so both boxes are still ones
  // here. The move below turns only "b" into a moving one.
  EXPECT_EQ(world.MovingColliderCount(), 0u);

  b.transform().SetPosition({0.4f, 0, 0});
  RunPhysicsSteps(engine, 1);
  EXPECT_EQ(log, (Log{"a<b", "b<a"}));
  EXPECT_EQ(world.MovingColliderCount(), 1u);
}

// Neither box is repositioned after its first step, so the new report has to come from the
// re-enabling alone. Each round adds one entry per side: 2, then 4 after the component is
// switched, then 6 after the whole object is.
TEST(TriggerContacts, AStillColliderReEnabledWhileOverlappingIsReportedAtTheNextStep) {
  Log log;
  Engine engine;
  AddWorld(engine);
  AddBody<BoxCollider>(engine.scene(), "zone", {0, 0, 0}, true, &log);
  auto& body = AddBody<BoxCollider>(engine.scene(), "body", {0.5f, 0, 0}, false, &log);
  RunPhysicsSteps(engine, 1);
  ASSERT_EQ(log.size(), 2u);
  body.SetEnabled(false);
  RunPhysicsSteps(engine, 1);
  body.SetEnabled(true);
  RunPhysicsSteps(engine, 1);
  EXPECT_EQ(log.size(), 4u);
  body.gameObject().SetActive(false);
  RunPhysicsSteps(engine, 1);
  body.gameObject().SetActive(true);
  RunPhysicsSteps(engine, 1);
  EXPECT_EQ(log.size(), 6u);
}

TEST(TriggerContacts, DisablingRemovesTheColliderAndReEnablingWhileOverlappingReportsAgain) {
  Log log;
  Engine engine;
  PhysicsWorld& world = AddWorld(engine);
  AddBody<SphereCollider>(engine.scene(), "zone", {0, 0, 0}, true, &log);
  auto& body = AddBody<SphereCollider>(engine.scene(), "body", {5, 0, 0}, false, &log);
  RunPhysicsSteps(engine, 1);
  // Unlike in the still case above, this body has moved before it is disabled.
  body.transform().SetPosition({0.5f, 0, 0});
  RunPhysicsSteps(engine, 1);
  ASSERT_EQ(log.size(), 2u);

  std::vector<Collider*> found;
  body.SetEnabled(false);
  // Checked before any step runs: disabling takes the collider out of the world at once, from 2
  // down to 1, and clears its attached world.
  EXPECT_EQ(world.ColliderCount(), 1u);
  EXPECT_EQ(body.attachedWorld(), nullptr);
  // The query is centred exactly where the disabled body stands, so the body would be found if it
  // had stayed in the world.
  world.OverlapSphere({0.5f, 0, 0}, 0.1f, found);
  EXPECT_EQ(found.size(), 1u);  // the zone only
  RunPhysicsSteps(engine, 2);
  body.SetEnabled(true);
  RunPhysicsSteps(engine, 1);
  EXPECT_EQ(log.size(), 4u);

  // Deactivating the object works the same way.
  body.gameObject().SetActive(false);
  RunPhysicsSteps(engine, 1);
  body.gameObject().SetActive(true);
  RunPhysicsSteps(engine, 1);
  EXPECT_EQ(log.size(), 6u);
}

TEST(TriggerContacts, DisabledBetweenTwoStepsStillCountsAsANewContact) {
  Log log;
  Engine engine;
  AddWorld(engine);
  AddBody<SphereCollider>(engine.scene(), "zone", {0, 0, 0}, true, &log);
  auto& body = AddBody<SphereCollider>(engine.scene(), "body", {5, 0, 0}, false, &log);
  RunPhysicsSteps(engine, 1);
  body.transform().SetPosition({0.5f, 0, 0});
  RunPhysicsSteps(engine, 1);
  // No step runs between the two calls, so the world cannot notice the gap by stepping. Leaving
  // and rejoining must itself forget the old contact, taking the log from 2 entries to 4.
  body.SetEnabled(false);
  body.SetEnabled(true);
  RunPhysicsSteps(engine, 1);
  EXPECT_EQ(log.size(), 4u);
}

TEST(TriggerContacts, ACallbackThatDestroysTheOtherObjectDoesNotBreakThePass) {
  Log log;
  Engine engine;
  PhysicsWorld& world = AddWorld(engine);
  // No log is passed, so AddBody adds no recorder and the test controls the order of the two added
  // below.
  auto& killer = AddBody<SphereCollider>(engine.scene(), "killer", {0, 10, 0}, true);
  // The destroying component comes first: later components of the same object must not be
  // called with the destroyed collider.
  killer.gameObject().AddComponent<TouchRecorder>().onEntered = [](TouchRecorder&, Collider& other) {
    DestroyImmediate(other.gameObject());
  };
  killer.gameObject().AddComponent<TouchRecorder>().log = &log;
  // Apart from each other, both within reach of the killer's place.
  AddBody<SphereCollider>(engine.scene(), "b", {0.6f, 0, 0}, false, &log);
  AddBody<SphereCollider>(engine.scene(), "c", {-0.6f, 0, 0}, true, &log);
  RunPhysicsSteps(engine, 1);
  ASSERT_TRUE(log.empty());

  // Both contacts begin in the same step, so the pass has to go on to the second pair after a
  // callback has destroyed a collider of the first.
  killer.transform().SetPosition({0, 0, 0});
  RunPhysicsSteps(engine, 1);
  // The log stays empty only if the killer's side is told first and "b" and "c" are gone before
  // their turn. The message is evaluated only on failure, so front() is not called on an empty
  // log.
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(engine.scene().Find("b"), nullptr);
  EXPECT_EQ(engine.scene().Find("c"), nullptr);
  EXPECT_EQ(world.ColliderCount(), 1u);
  // More steps show that no contact of the destroyed colliders is left behind to be reported
  // later.
  RunPhysicsSteps(engine, 3);
  EXPECT_TRUE(log.empty());
}

TEST(TriggerContacts, ACallbackThatDestroysItsOwnObjectSkipsTheOtherSide) {
  Log log;
  Engine engine;
  AddWorld(engine);
  auto& bullet = AddBody<SphereCollider>(engine.scene(), "bullet", {0, 10, 0}, true, &log);
  // The recorder writes its entry before it runs onEntered, which is why "bullet<runner" is in the
  // log although the bullet destroys itself in that same call.
  bullet.gameObject().GetComponent<TouchRecorder>()->onEntered = [](TouchRecorder& self, Collider&) {
    DestroyImmediate(self.gameObject());
  };
  AddBody<SphereCollider>(engine.scene(), "runner", {0, 0, 0}, false, &log);
  RunPhysicsSteps(engine, 1);
  bullet.transform().SetPosition({0.2f, 0, 0});
  RunPhysicsSteps(engine, 2);
  EXPECT_EQ(log, (Log{"bullet<runner"}));
}

TEST(TriggerContacts, DeferredDestroyInACallbackStillLetsTheOtherSideHear) {
  Log log;
  Engine engine;
  AddWorld(engine);
  auto& bullet = AddBody<SphereCollider>(engine.scene(), "bullet", {0, 10, 0}, true, &log);
  bullet.gameObject().GetComponent<TouchRecorder>()->onEntered = [](TouchRecorder& self, Collider&) {
    // Destroy leaves the object in place until later, so the runner can still be told and read the
    // bullet's name. By the end of the steps below the bullet is gone from the scene.
    Destroy(self.gameObject());
  };
  AddBody<SphereCollider>(engine.scene(), "runner", {0, 0, 0}, false, &log);
  RunPhysicsSteps(engine, 1);
  bullet.transform().SetPosition({0.2f, 0, 0});
  RunPhysicsSteps(engine, 3);
  EXPECT_EQ(log, (Log{"bullet<runner", "runner<bullet"}));
  EXPECT_EQ(engine.scene().Find("bullet"), nullptr);
}

TEST(TriggerContacts, CollidersWithinOneObjectTreeAreReportedLikeAnyOtherPair) {
  Log log;
  Engine engine;
  AddWorld(engine);
  GameObject& runner = engine.scene().CreateGameObject("runner");
  runner.AddComponent<TouchRecorder>().log = &log;
  runner.AddComponent<SphereCollider>().isTrigger = true;
  runner.AddComponent<BoxCollider>();
  // As a child of the runner the sensor moves along with it, so the move below changes no pair's
  // overlap and must add no entries to those of the first step.
  GameObject& sensor = engine.scene().CreateGameObject("sensor", &runner.transform());
  sensor.AddComponent<SphereCollider>().isTrigger = true;
  sensor.AddComponent<TouchRecorder>().log = &log;
  RunPhysicsSteps(engine, 1);
  runner.transform().SetPosition({0, 0, 1});
  RunPhysicsSteps(engine, 2);
  // Three pairs (sphere-box on the runner, and each of those against the sensor), each told to
  // both sides.
  EXPECT_EQ(std::count(log.begin(), log.end(), "runner<runner"), 2);
  // The runner's single recorder hears for both of its colliders, once for the sphere and once for
  // the box.
  EXPECT_EQ(std::count(log.begin(), log.end(), "runner<sensor"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "sensor<runner"), 2);
}

TEST(TriggerContacts, ClonedCollidersJoinTheWorldAndLeaveWithTheirObject) {
  Log log;
  Engine engine;
  PhysicsWorld& world = AddWorld(engine);
  GameObject& original = engine.scene().CreateGameObject("coin");
  auto& box = original.AddComponent<BoxCollider>();
  box.size = {2, 2, 2};
  box.isTrigger = true;
  GameObject& copy = Instantiate(original, nullptr, {10, 0, 0}, Quat::Identity());
  copy.SetName("copy");
  // Added after cloning, so only the copy records and the original stays silent.
  copy.AddComponent<TouchRecorder>().log = &log;
  auto* copied = copy.GetComponent<BoxCollider>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->size, (Vec3{2, 2, 2}));
  EXPECT_TRUE(copied->isTrigger);
  EXPECT_EQ(world.ColliderCount(), 2u);
  auto& player = AddBody<SphereCollider>(engine.scene(), "player", {10, 5, 0}, false, &log);
  RunPhysicsSteps(engine, 1);
  // The copied size puts the copy's top face at y = 1, so a sphere centred at 1.2 reaches it. A
  // box one unit high would end at 0.5.
  player.transform().SetPosition({10, 1.2f, 0});
  RunPhysicsSteps(engine, 1);
  EXPECT_EQ(log, (Log{"copy<player", "player<copy"}));
  EXPECT_EQ(world.ColliderCount(), 3u);
  // The count drops from 3 to 2 without a step in between.
  DestroyImmediate(copy);
  EXPECT_EQ(world.ColliderCount(), 2u);
}

TEST(TriggerContacts, WithoutAWorldCollidersDoNothing) {
  Log log;
  Engine engine;
  auto& a = AddBody<SphereCollider>(engine.scene(), "a", {0, 0, 0}, true, &log);
  auto& b = AddBody<SphereCollider>(engine.scene(), "b", {3, 0, 0}, true, &log);
  RunPhysicsSteps(engine, 1);
  b.transform().SetPosition({0.1f, 0, 0});
  RunPhysicsSteps(engine, 2);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(a.attachedWorld(), nullptr);
  // Destroying a collider that was not attached to any world has to work too.
  DestroyImmediate(b.gameObject());
}

TEST(TriggerContacts, AColliderMovedByItsParentOrGrownInPlaceIsSeenWhereItIsNow) {
  Log log;
  Engine engine;
  AddWorld(engine);
  AddBody<BoxCollider>(engine.scene(), "sensor", {0, 0, 0}, true, &log);
  GameObject& carrier = engine.scene().CreateGameObject("carrier");
  carrier.transform().SetPosition({5, 0, 0});
  auto& wall = AddBody<BoxCollider>(engine.scene(), "wall", {0, 0, 0}, false, &log);
  // With false the wall keeps its local position of zero, which puts it at the carrier's x = 5,
  // away from the sensor. From here on only the carrier is moved.
  wall.transform().SetParent(&carrier.transform(), false);
  RunPhysicsSteps(engine, 2);
  EXPECT_TRUE(log.empty());

  carrier.transform().SetPosition({0.5f, 0, 0});
  RunPhysicsSteps(engine, 3);
  EXPECT_EQ(log, (Log{"sensor<wall", "wall<sensor"})) << "once, while the pair stays as it is";

  // At x = 3 the unit wall spans 2.5 to 3.5, so the old contact ends before the wall grows.
  carrier.transform().SetPosition({3, 0, 0});
  RunPhysicsSteps(engine, 2);
  log.clear();
  // Wider without moving: from x = 3 it now reaches the sensor at the origin.
  wall.size = {6, 1, 1};
  // Six wide around x = 3, the wall spans 0 to 6 and overlaps the sensor's -0.5 to 0.5.
  RunPhysicsSteps(engine, 2);
  EXPECT_EQ(log, (Log{"sensor<wall", "wall<sensor"}));
}
