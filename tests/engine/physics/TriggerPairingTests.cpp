// Which colliders the physics world pairs, now that pairs are found from the triggers' side: every
// kind of pair with a trigger and a moving member, never two solids, colliders that move back and
// forth or far, and the order in which the begins of one step go out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "PhysicsScenes.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using physicstest::AddBody;
using physicstest::RunPhysicsSteps;
using Log = std::vector<std::string>;

namespace {

PhysicsWorld& AddWorld(Engine& engine) { return engine.AddSystem(std::make_unique<PhysicsWorld>()); }

long Entries(const Log& log, const std::string& entry) { return std::count(log.begin(), log.end(), entry); }

std::string PlatformName(int i) {
  std::string name = "p";
  name += std::to_string(i);
  return name;
}

// "self<other", as the recorder logs a begin-touch.
std::string Touch(const std::string& self, const std::string& other) {
  std::string entry = self;
  entry += '<';
  entry += other;
  return entry;
}

}  // namespace

TEST(TriggerPairing, AMovingColliderMeetsAStillOneWhenEitherIsATrigger) {
  struct Case {
    bool moverTrigger, stillTrigger, stillMovedBefore;
    std::size_t expectedCalls;
  };
  const Case cases[] = {
      {true, false, false, 2},
      {true, true, false, 2},
      {false, true, false, 2},
      {false, false, false, 0},
      // The still one moved once before, so it is a moving collider at rest.
      {true, false, true, 2},
      {false, true, true, 2},
      {false, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.moverTrigger << c.stillTrigger << c.stillMovedBefore);
    Log log;
    Engine engine;
    AddWorld(engine);
    auto& still = AddBody<BoxCollider>(engine.scene(), "still", {0, 0, 0}, c.stillTrigger, &log);
    auto& mover = AddBody<BoxCollider>(engine.scene(), "mover", {5, 0, 0}, c.moverTrigger, &log);
    RunPhysicsSteps(engine, 1);
    if (c.stillMovedBefore) {
      still.transform().SetPosition({0, 0.1f, 0});
      RunPhysicsSteps(engine, 2);
    }
    mover.transform().SetPosition({0.5f, 0, 0});
    RunPhysicsSteps(engine, 2);
    EXPECT_EQ(log.size(), c.expectedCalls);
    if (c.expectedCalls == 2) {
      EXPECT_EQ(Entries(log, "still<mover"), 1);
    }
  }
}

TEST(TriggerPairing, MovingSolidsThatOverlapEachOtherAreNeverReportedButATriggerSeesEachOnce) {
  Log log;
  Engine engine;
  AddWorld(engine);
  // A row of unit boxes half a unit apart, each overlapping its neighbours, all moving.
  std::vector<BoxCollider*> row;
  for (int i = 0; i < 10; ++i)
    row.push_back(&AddBody<BoxCollider>(engine.scene(), PlatformName(i), {0.5f * i, 0, 0}, false, &log));
  auto& sensor = AddBody<SphereCollider>(engine.scene(), "sensor", {-3, 0, 0}, true, &log);
  RunPhysicsSteps(engine, 1);
  for (int step = 0; step < 120; ++step) {
    const float jiggle = step % 2 == 0 ? 0.05f : -0.05f;
    for (int i = 0; i < 10; ++i) row[static_cast<std::size_t>(i)]->transform().SetPosition({0.5f * i, jiggle, 0});
    sensor.transform().SetPosition({-3 + 0.1f * step, 0, 0});
    RunPhysicsSteps(engine, 1);
  }
  for (int i = 0; i < 10; ++i) {
    const std::string p = PlatformName(i);
    EXPECT_EQ(Entries(log, Touch("sensor", p)), 1) << p;
    EXPECT_EQ(Entries(log, Touch(p, "sensor")), 1) << p;
  }
  EXPECT_EQ(log.size(), 20u) << "no pair of two solids";
}

TEST(TriggerPairing, APlatformGoingBackAndForthIsReportedEachTimeItComesBackIn) {
  for (const bool zoneMoved : {false, true}) {
    SCOPED_TRACE(zoneMoved ? "zone moved once" : "static zone");
    Log log;
    Engine engine;
    AddWorld(engine);
    auto& zone = AddBody<BoxCollider>(engine.scene(), "zone", {0, 0, 0}, true, &log);
    auto& platform = AddBody<BoxCollider>(engine.scene(), "platform", {3, 0, 0}, false, &log);
    RunPhysicsSteps(engine, 1);
    if (zoneMoved) {
      zone.transform().SetPosition({0, 0.01f, 0});
      RunPhysicsSteps(engine, 1);
    }
    // Five trips from x = 3 in to x = 0.5 (touching) and back out, a quarter unit a step.
    for (int trip = 0; trip < 5; ++trip) {
      for (int k = 0; k <= 10; ++k) {
        platform.transform().SetPosition({3 - 0.25f * k, 0, 0});
        RunPhysicsSteps(engine, 1);
      }
      for (int k = 10; k >= 0; --k) {
        platform.transform().SetPosition({3 - 0.25f * k, 0, 0});
        RunPhysicsSteps(engine, 1);
      }
    }
    EXPECT_EQ(Entries(log, "zone<platform"), 5);
    EXPECT_EQ(Entries(log, "platform<zone"), 5);
  }
}

TEST(TriggerPairing, AColliderTravellingFarOrJumpingStillTouchesWhatIsThere) {
  Log log;
  Engine engine;
  AddWorld(engine);
  auto& sensor = AddBody<SphereCollider>(engine.scene(), "sensor", {0, 0, 0}, true, &log);
  AddBody<BoxCollider>(engine.scene(), "mid", {50, 0, 0}, false, &log);
  AddBody<BoxCollider>(engine.scene(), "end", {100, 0, 0}, false, &log);
  AddBody<BoxCollider>(engine.scene(), "far", {400, 0, 0}, false, &log);
  RunPhysicsSteps(engine, 1);
  for (int step = 1; step <= 400; ++step) {
    sensor.transform().SetPosition({0.25f * step, 0, 0});
    RunPhysicsSteps(engine, 1);
  }
  EXPECT_EQ(log, (Log{"sensor<mid", "mid<sensor", "sensor<end", "end<sensor"}));
  sensor.transform().SetPosition({400, 0.2f, 0});
  RunPhysicsSteps(engine, 1);
  EXPECT_EQ(Entries(log, "sensor<far"), 1);
}

TEST(TriggerPairing, AMovingTriggerMeetsStillCollidersThatAppearOrGrowNextToIt) {
  // The sensor sways by a hundredth of a unit a step, so it stays a moving trigger whose
  // surroundings change while it hardly moves.
  Log log;
  Engine engine;
  AddWorld(engine);
  auto& sensor = AddBody<SphereCollider>(engine.scene(), "sensor", {0, 0, 0}, true, &log);
  auto& grower = AddBody<BoxCollider>(engine.scene(), "grower", {3.2f, 0, 0}, false, &log);
  int step = 0;
  auto sway = [&](int steps) {
    for (int i = 0; i < steps; ++i, ++step) {
      sensor.transform().SetPosition({0.01f * static_cast<float>(step % 2), 0, 0});
      RunPhysicsSteps(engine, 1);
    }
  };
  sway(5);
  EXPECT_TRUE(log.empty());
  BoxCollider& first = AddBody<BoxCollider>(engine.scene(), "first", {0, 0, 0.8f}, false, &log);
  sway(3);
  EXPECT_EQ(Entries(log, "sensor<first"), 1);
  engine.scene().Destroy(first.gameObject());
  sway(3);
  AddBody<BoxCollider>(engine.scene(), "second", {0, 0, -0.8f}, false, &log);
  sway(3);
  EXPECT_EQ(Entries(log, "sensor<second"), 1);
  grower.size = {6, 6, 6};
  sway(3);
  EXPECT_EQ(Entries(log, "sensor<grower"), 1);
}

TEST(TriggerPairing, TheBeginsOfOneStepGoOutInJoiningOrderWhateverFoundThem) {
  Log log;
  Engine engine;
  AddWorld(engine);
  // Joining order: sensor, wall, zone, crate. The wall and the zone overlap from the start and
  // stay put: their touch goes out at the first step and never again.
  auto& sensor = AddBody<SphereCollider>(engine.scene(), "sensor", {0, 20, 0}, true, &log);
  AddBody<BoxCollider>(engine.scene(), "wall", {0, 0, 0}, false, &log);
  AddBody<BoxCollider>(engine.scene(), "zone", {0.3f, 0, 0}, true, &log);
  auto& crate = AddBody<BoxCollider>(engine.scene(), "crate", {0, -20, 0}, false, &log);
  RunPhysicsSteps(engine, 1);
  EXPECT_EQ(log, (Log{"wall<zone", "zone<wall"}));
  log.clear();
  sensor.transform().SetPosition({0.1f, 0, 0});
  crate.transform().SetPosition({0.2f, 0, 0});
  RunPhysicsSteps(engine, 1);
  EXPECT_EQ(log, (Log{"sensor<wall", "wall<sensor", "sensor<zone", "zone<sensor", "sensor<crate", "crate<sensor",
                      "zone<crate", "crate<zone"}));
}
