// The runner alone: speed along its unnormalised run direction, waypoints in turn zones, what
// its sensors' reports do (death, win, start markers) and its look under the shared ratio.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/RunScene.h"
#include "support/RecordingAndroidBridge.h"
#include "toolkit/vibration/VibrationManager.h"

using namespace runtest;

namespace {

// Drives a single runner through small hand-built worlds and checks its position, flags, animator
// values and events after a known number of frames. A test makes a RunnerWorld, spawns the runner
// under its root, places pieces and usually calls Go, then advances frames of kStep so that
// distances follow from speed times 0.02. Obstacles, win zones and markers reach the runner
// through physics overlap, while turn zones are mostly handed to it by invoking its move handler's
// event. The time ratio and the vibration state are static, so tests set them or compare against a
// count taken first.
constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step
constexpr float kEps = 1e-4f;

// The tolerance applies to each axis on its own, and the label tells apart failures from table
// cases and repeated checks.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps) << what;
  EXPECT_NEAR(actual.y, expected.y, eps) << what;
  EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

// A runner cloned under a definition provider, with level pieces placed around it by hand.
struct RunnerWorld : RunWorld {
  GameObject* root = nullptr;

  RunnerWorld() {
    // Runners and pieces are parented to this object, so the provider has to be on it before Spawn
    // clones the first runner.
    root = &engine.scene().CreateGameObject("Game");
    root->AddComponent<CoreDefProvider>().coreDef = &content.def;
  }

  /// A runner standing at position, past its first frame (so physics steps move it).
  Player& Spawn(Vec3 position = {0, 0, 0}) {
    Player& player = engine::Instantiate(*content.runner, &root->transform());
    Teleport(player, position);
    Frames(1, kStep);
    return player;
  }

  // The size goes on the collider and the object keeps its scale. A height of 2 centred at y = 1
  // spans 0 to 2, standing on the runner's ground level.
  GameObject& Piece(const std::string& name, Vec3 position, Vec3 size, bool trigger) {
    GameObject& go = engine.scene().CreateGameObject(name, &root->transform());
    go.transform().SetPosition(position);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return go;
  }
  GameObject& ObstacleAt(float z) {
    // Solid, unlike the win zone. With a depth of 0.5 an obstacle at z = 1.5 fills 1.25 to 1.75,
    // and a runner teleported to its z is well inside it.
    GameObject& go = Piece("Obstacle", {0, 1, z}, {6, 2, 0.5f}, false);
    go.AddComponent<Obstacle>();
    return go;
  }
  GameObject& WinZoneAt(float z) {
    GameObject& go = Piece("WinZone", {0, 1, z}, {6, 2, 1}, true);
    go.AddComponent<WinZone>();
    return go;
  }

  /// A turn zone with waypoints at the given positions and yaws, leaving along exit.
  MoveZone& Zone(const std::vector<std::pair<Vec3, float>>& points, Vec3 exit) {
    // The zone gets no collider here, so the runner cannot run into it. A test either invokes
    // onTriggerMoveZone itself or adds a trigger box.
    GameObject& go = engine.scene().CreateGameObject("TurnZone", &root->transform());
    MoveZone& zone = go.AddComponent<MoveZone>();
    for (const auto& [position, yaw] : points) {
      GameObject& point = engine.scene().CreateGameObject("Point", &go.transform());
      point.transform().SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
      // The order of the list is the order in which the runner visits the points, since
      // _curWaitPoint indexes it.
      zone.listPoints.push_back(&point);
    }
    zone.movePosEnd = exit;
    return zone;
  }
};

}  // namespace

TEST(Runner, StepLengthIsSpeedTimesTheUnnormalisedRunDirection) {
  struct Case {
    Vec3 movePos;
    float ratio;
    const char* what;
  };
  const Case cases[] = {{{0, 0, 1}, 1, "unit direction"},
                        {{0, 0, 2}, 1, "length 2 runs twice as fast"},
                        {{1, 0, 0}, 1, "along x"},
                        {{0, 0, 1}, 0.2f, "slowed obstacles do not slow the runner"}};
  for (const Case& c : cases) {
    RunnerWorld w;
    // Set before the runner exists, so both its first look and its steps happen under the slowed
    // ratio.
    TimeRatio::SetCurrentRatio(c.ratio);
    Player& runner = w.Spawn();
    runner._movePos = c.movePos;
    runner.Go();
    EXPECT_FLOAT_EQ(runner.currentSpeed(), 9);
    w.Frames(10, kStep);
    // 10 steps of 0.02 s at 9 units a second.
    ExpectNear(runner.transform().position(), c.movePos * 1.8f, c.what);
    // The animation rate stays at 1 even for the direction of length 2, which covers 3.6 units in
    // the same ten steps.
    EXPECT_FLOAT_EQ(runner.anim->GetFloat("RunningSpeed"), 1) << c.what;
  }
}

TEST(Runner, StandsStillUntilGo) {
  RunnerWorld w;
  Player& runner = w.Spawn({0, 0, 4});
  w.Frames(20, kStep);
  EXPECT_FALSE(runner.Started());
  ExpectNear(runner.transform().position(), {0, 0, 4}, "not started");
}

TEST(Runner, AStepThatReachesAWaypointOnlyAdvancesTheIndex) {
  RunnerWorld w;
  Player& runner = w.Spawn();
  runner.Go();
  // Two waypoints are needed: reaching the last one ends the turn, which would hide the step that
  // merely moves the index on.
  MoveZone& zone = w.Zone({{{0, 0, 0.25f}, 0}, {{2, 0, 0.25f}, 90}}, {1, 0, 0});
  // Invoke runs the handler before it returns, so the turn flag and the lower speed can be checked
  // without a frame in between.
  runner.moveHandler->onTriggerMoveZone.Invoke(zone);
  EXPECT_TRUE(runner._isTurn);
  EXPECT_FLOAT_EQ(runner.currentSpeed(), 7) << "turn speed";

  // 0.25 away: a full step of 7 * 0.02 toward the first waypoint.
  w.Frames(1, kStep);
  ExpectNear(runner.transform().position(), {0, 0, 0.14f}, "walks toward the first waypoint");
  EXPECT_EQ(runner._curWaitPoint, 0);

  // Now 0.11 away, within reach: the index moves on and the runner stays where it is.
  w.Frames(1, kStep);
  EXPECT_EQ(runner._curWaitPoint, 1);
  ExpectNear(runner.transform().position(), {0, 0, 0.14f}, "no move in the step that reaches");

  w.Frames(1, kStep);
  // The second waypoint lies 2 along x and 0.11 along z from here, so a step of 0.14 is almost all
  // x, about 0.1398. The total distance proves a full step and x proves its direction.
  const Vec3 p = runner.transform().position();
  EXPECT_NEAR(Vec3::Distance(p, {0, 0, 0.14f}), 0.14f, kEps) << "moves again from the next step";
  EXPECT_GT(p.x, 0.1f) << "toward the second waypoint";
  EXPECT_TRUE(runner._isTurn);
}

TEST(Runner, SingleWaypointZoneTurnsTowardItsRotationThenSnapsAndLeavesAlongItsExit) {
  RunnerWorld w;
  Player& runner = w.Spawn();
  runner.Go();
  MoveZone& zone = w.Zone({{{0, 0, 3}, 90}}, {1, 0, 0});
  runner.moveHandler->onTriggerMoveZone.Invoke(zone);

  // Three steps of 0.14 cover 0.42 of the 3 units, so the rotation is sampled while the turn is
  // still under way.
  w.Frames(3, kStep);
  const float yaw = Yaw(runner.transform().rotation());
  EXPECT_GT(yaw, 1) << "turning toward the waypoint's rotation";
  EXPECT_LT(yaw, 89) << "smoothly, not at once";
  ASSERT_TRUE(runner._isTurn);

  ASSERT_TRUE(w.RunUntil([&] { return !runner._isTurn; }, 2, kStep));
  EXPECT_LT(Quat::Angle(runner.transform().rotation(), Quat::Euler(0, 90, 0)), 0.01f) << "exactly the waypoint's";
  EXPECT_EQ(runner._movePos, (Vec3{1, 0, 0}));
  EXPECT_FLOAT_EQ(runner.currentSpeed(), 9) << "back to the running speed";
  EXPECT_EQ(runner.rotVelocity.x, 0);
  EXPECT_EQ(runner.rotVelocity.y, 0);
  EXPECT_EQ(runner.rotVelocity.z, 0);
  EXPECT_EQ(runner.rotVelocity.w, 1) << "the smoother restarts from the identity";
  // The rotation ends exactly on the waypoint's, but the position may stop short of it. The next
  // expectation therefore starts from the measured place, not from z = 3.
  const Vec3 end = runner.transform().position();
  EXPECT_LE(Vec3::Distance(end, {0, 0, 3}), 0.15f);

  w.Frames(1, kStep);
  // One step at the restored speed is 9 * 0.02 = 0.18, all of it along the exit.
  ExpectNear(runner.transform().position(), end + Vec3{0.18f, 0, 0}, "runs along the exit direction");
}

TEST(Runner, ASecondZoneDuringATurnRestartsTheTurnOnIt) {
  RunnerWorld w;
  Player& runner = w.Spawn();
  runner.Go();
  // The first waypoint is 0.1 away, already within reach, so the index moves to 1 at once and the
  // far second point keeps the turn open.
  MoveZone& first = w.Zone({{{0, 0, 0.1f}, 0}, {{0, 0, 5}, 0}}, {1, 0, 0});
  runner.moveHandler->onTriggerMoveZone.Invoke(first);
  w.Frames(3, kStep);
  ASSERT_EQ(runner._curWaitPoint, 1);

  // This zone has a single waypoint, so an index of 1 carried over from the first zone would point
  // past the end of its list.
  MoveZone& second = w.Zone({{{-3, 0, 0.3f}, -90}}, {-1, 0, 0});
  runner.moveHandler->onTriggerMoveZone.Invoke(second);
  EXPECT_EQ(runner._curZone.Get(), &second);
  EXPECT_EQ(runner._curWaitPoint, 0);
  ASSERT_TRUE(w.RunUntil([&] { return !runner._isTurn; }, 2, kStep));
  EXPECT_EQ(runner._movePos, (Vec3{-1, 0, 0})) << "left along the second zone's exit";
}

TEST(Runner, AZoneWithoutWaypointsEndsTheTurnAtOnce) {
  RunnerWorld w;
  Player& runner = w.Spawn();
  runner.Go();
  MoveZone& zone = w.Zone({}, {-1, 0, 0});
  runner.moveHandler->onTriggerMoveZone.Invoke(zone);
  // The empty list is noticed in the physics step, not in Invoke, so one frame has to pass before
  // the turn is over.
  w.Frames(1, kStep);
  EXPECT_FALSE(runner._isTurn);
  EXPECT_EQ(runner._movePos, (Vec3{-1, 0, 0}));
  EXPECT_FLOAT_EQ(runner.currentSpeed(), 9);
  w.Frames(1, kStep);
  EXPECT_LT(runner.transform().position().x, -0.1f) << "and keeps running";
}

TEST(Runner, TouchingObstaclesKillsOnceAndStopsTheRunner) {
  RunnerWorld w;
  Player& runner = w.Spawn();
  w.ObstacleAt(1.5f);
  // Out of reach of the first death. It is there for the dead runner to be teleported into later.
  w.ObstacleAt(6);
  int misses = 0;
  runner.onMiss.SubscribeUnowned([&] { ++misses; });
  runner.Go();
  ASSERT_TRUE(w.RunUntil([&] { return runner.Die(); }, 2, kStep));
  EXPECT_EQ(misses, 1);
  EXPECT_TRUE(runner.anim->GetBool("Death")) << "death trigger fired";
  EXPECT_FLOAT_EQ(runner.anim->GetFloat("RunningSpeed"), 0);
  const Vec3 deathPlace = runner.transform().position();
  w.Frames(10, kStep);
  ExpectNear(runner.transform().position(), deathPlace, "a dead runner does not move");

  // Puts the dead runner inside the second obstacle, which is a fresh contact and not the one that
  // killed it.
  Teleport(runner, {0, 0, 6});
  w.Frames(2, kStep);
  EXPECT_EQ(misses, 1) << "a second obstacle raises nothing";
}

TEST(Runner, AnObstacleAfterWinningStillKills) {
  RunnerWorld w;
  Player& runner = w.Spawn();
  w.WinZoneAt(1.5f);
  // Far behind the win zone, so the win comes first and the obstacle is met only through the
  // teleport below.
  w.ObstacleAt(20);
  int misses = 0;
  runner.onMiss.SubscribeUnowned([&] { ++misses; });
  runner.Go();
  ASSERT_TRUE(w.RunUntil([&] { return runner.Win(); }, 2, kStep));
  EXPECT_TRUE(runner.anim->GetBool("Win")) << "win trigger fired";
  EXPECT_FLOAT_EQ(runner.anim->GetFloat("RunningSpeed"), 0);

  Teleport(runner, {0, 0, 20});
  w.Frames(2, kStep);
  // Death does not look at the win flag: a runner that has won can still die and raise onMiss.
  EXPECT_TRUE(runner.Die());
  EXPECT_EQ(misses, 1);
}

TEST(Runner, EnteringTheWinZoneAgainRaisesNothing) {
  RunnerWorld w;
  Player& runner = w.Spawn();
  w.WinZoneAt(1.5f);
  int wins = 0;
  runner.winHandler->onWin.SubscribeUnowned([&] { ++wins; });
  runner.Go();
  ASSERT_TRUE(w.RunUntil([&] { return runner.Win(); }, 2, kStep));
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(runner.winHandler->Won());

  // Leaves the zone, which spans z from 1 to 2, and then comes back. The frames after each
  // teleport let physics see the exit and a real second entry.
  Teleport(runner, {0, 0, -5});
  w.Frames(2, kStep);
  Teleport(runner, {0, 0, 1.5f});
  w.Frames(2, kStep);
  EXPECT_EQ(wins, 1);
}

TEST(Runner, StartMarkersCountOnlyOnceStarted) {
  RunnerWorld w;
  Player& runner = w.Spawn();
  w.Piece("Start", {0, 1, 3}, {6, 2, 0.4f}, true);
  w.Piece("Start ", {0, 1, 6}, {6, 2, 0.4f}, true);  // not exactly "Start": no marker

  // Stands the runner in the marker without starting it. The recorded position must stay at its
  // initial zero.
  Teleport(runner, {0, 0, 3});
  w.Frames(2, kStep);
  EXPECT_EQ(runner.currentStartSectionPosition, (Vec3{0, 0, 0})) << "passed before Go";

  // Moves out of the marker first, so that the run enters it anew instead of continuing the old
  // overlap.
  Teleport(runner, {0, 0, 0});
  w.Frames(2, kStep);
  runner.Go();
  // Past z = 8 both pieces have been crossed. Had the name with the trailing space counted, the
  // later piece would have left (0, 1, 6) behind.
  ASSERT_TRUE(w.RunUntil([&] { return runner.transform().position().z > 8; }, 2, kStep));
  EXPECT_EQ(runner.currentStartSectionPosition, (Vec3{0, 1, 3})) << "the marker's world position";
}

TEST(Runner, TrailsAreClearedAtEveryChangeWhileSlowedAndStopAtNormalRatio) {
  RunnerWorld w;
  // Other listeners may already be on the static event, so the runner's subscription is measured
  // as a difference.
  const std::size_t listenersBefore = TimeRatio::RatioChanged.Count();
  Player& runner = w.Spawn();
  w.Frames(1, kStep);
  EXPECT_EQ(TimeRatio::RatioChanged.Count(), listenersBefore + 1);
  engine::TrailRenderer& trail = *runner.trailRenderer[0];
  GameObject& shock = *runner.FxShock[0];
  ASSERT_FALSE(shock.activeSelf());

  // The last change goes up, from 0.3 to 0.31, so clearing depends on being slowed and not on
  // slowing further. New points are added each time, or the trail would be empty anyway.
  for (float ratio : {0.5f, 0.3f, 0.31f}) {
    trail.AddPosition({0, 0, 1});
    trail.AddPosition({0, 0, 2});
    TimeRatio::SetCurrentRatio(ratio);
    EXPECT_EQ(trail.positionCount(), 0) << "cleared at ratio " << ratio;
    EXPECT_TRUE(trail.emitting);
    EXPECT_TRUE(shock.activeSelf());
    EXPECT_TRUE(runner.anim->GetBool("Freeze"));
  }

  TimeRatio::SetCurrentRatio(1);
  EXPECT_FALSE(trail.emitting);
  EXPECT_FALSE(shock.activeSelf());
  EXPECT_FALSE(runner.anim->GetBool("Freeze"));

  engine::DestroyImmediate(runner.gameObject());
  EXPECT_EQ(TimeRatio::RatioChanged.Count(), listenersBefore) << "a destroyed runner leaves the event";
  // Raises the event once more after the runner is gone, which would call into a destroyed object
  // if it were still subscribed.
  TimeRatio::SetCurrentRatio(0.5f);
}

TEST(Runner, WhatItStandsInWhenItAppearsIsReportedBeforeGo) {
  // The pieces are there first; the runner appears standing in them and never moves.
  {
    RunnerWorld w;
    // The marker sits at y = 1, so recording it would give (0, 1, 0), which differs from the
    // untouched zero expected below.
    w.Piece("Start", {0, 1, 0}, {6, 2, 0.4f}, true);
    Player& runner = w.Spawn();
    w.Frames(2, kStep);
    runner.Go();
    // One step after Go moves the runner 0.18, still within the marker's half depth of 0.2, so no
    // second entry takes place.
    w.Frames(1, kStep);
    EXPECT_EQ(runner.currentStartSectionPosition, (Vec3{0, 0, 0}))
        << "a marker under the spawn is met before Go, so it does not count";
  }
  {
    RunnerWorld w;
    MoveZone& zone = w.Zone({{{0, 0, 5}, 0}}, {0, 0, 1});
    // Here the zone is met through physics rather than by invoking the event. The box is raised by
    // its centre because the zone object itself stays at the origin.
    auto& box = zone.gameObject().AddComponent<engine::BoxCollider>();
    box.size = {6, 2, 1};
    box.center = {0, 1, 0};
    box.isTrigger = true;
    Player& runner = w.Spawn();
    w.Frames(2, kStep);
    EXPECT_FALSE(runner.Started());
    EXPECT_TRUE(runner._isTurn) << "a zone overlapped at spawn starts the turn at once";
  }
  {
    RunnerWorld w;
    w.ObstacleAt(0);
    Player& runner = w.Spawn();
    w.Frames(2, kStep);
    EXPECT_TRUE(runner.Die()) << "a still obstacle kills a standing runner";
  }
}

TEST(Runner, DeathAndWinEachAskForTheBigVibration) {
  for (const bool death : {true, false}) {
    SCOPED_TRACE(death ? "death" : "win");
    RunnerWorld w;
    testsupport::RecordingAndroidBridge bridge(30);
    namespace Vibration = TAMRIK::PellorToolkit::Vibration;
    // Both values are static and survive from one pass of the loop to the next, so they are set
    // again before the runner can die or win.
    Vibration::VibrationManager::Enabled = true;
    Vibration::VibrationManager::lastVibrationFrameTime = -1;
    Player& runner = w.Spawn();
    if (death)
      w.ObstacleAt(1.5f);
    else
      w.WinZoneAt(1.5f);
    runner.Go();
    ASSERT_TRUE(w.RunUntil([&] { return runner.Die() || runner.Win(); }, 2, kStep));
    // Comparing the whole list also checks that one event asks for exactly one vibration.
    EXPECT_EQ(bridge.Vibrations(), (std::vector<std::string>{"oneShot 300 -1"}));
  }
}
