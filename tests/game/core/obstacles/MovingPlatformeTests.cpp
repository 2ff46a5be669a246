// Moving platforms: pass and delay timing under the shared ratio, the four motion modes for
// translation and rotation, clamped curves, restarts, local placement and the freeze look
// around a wrapping platform's jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quat.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/obstacles/MovingPlatforme.h"
#include "game/core/obstacles/ObstacleScenes.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/fx/EffectFreeze.h"

using engine::Quat;
using engine::Vec3;
using obstaclescenes::RatioScope;
using obstaclescenes::RunSeconds;
using obstaclescenes::RunSteps;

namespace {

struct PlatformRig {
  RatioScope ratio;
  engine::Engine engine;

  /// A platform sliding 10 units along +x in moveDuration seconds, linear, not started yet.
  MovingPlatforme& Add(float moveDuration = 1, Vec3 position = {0, 0, 0}) {
    engine::GameObject& go = engine.scene().CreateGameObject("Platform");
    go.transform().SetPosition(position);
    auto& platform = go.AddComponent<MovingPlatforme>();
    platform.moveDuration = moveDuration;
    platform.moveDelta = {10, 0, 0};
    return platform;
  }
  /// Runs the first frame (before it no physics step reaches a new component), then starts.
  void Start(MovingPlatforme& platform) {
    RunSteps(engine, 1);
    platform.Activate(true);
  }
};

float X(const MovingPlatforme& p) { return p.transform().position().x; }

}  // namespace

TEST(MovingPlatformeTiming, OnePassTakesTheDurationDividedByTheRatioUnlessIgnored) {
  struct Case {
    float ratio;
    bool ignoreFreeze;
    float passSeconds;
  };
  for (const Case c : {Case{1, false, 2}, Case{0.25f, false, 8}, Case{0.25f, true, 2}}) {
    SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << (c.ignoreFreeze ? " ignoring" : ""));
    PlatformRig rig;
    TimeRatio::SetCurrentRatio(c.ratio);
    MovingPlatforme& p = rig.Add(2);
    p.ignoreFreeze = c.ignoreFreeze;
    rig.Start(p);
    RunSeconds(rig.engine, c.passSeconds / 2);
    EXPECT_NEAR(X(p), 5, 0.11f);
    RunSeconds(rig.engine, c.passSeconds / 2);
    EXPECT_NEAR(X(p), 10, 0.11f);
  }
}

TEST(MovingPlatformeTiming, StartDelayFollowsTheRatioOnlyWhenNotIgnored) {
  struct Case {
    bool ignoreFreezeDelay;
    float delaySeconds;
  };
  for (const Case c : {Case{true, 1}, Case{false, 2}}) {
    SCOPED_TRACE(c.ignoreFreezeDelay ? "delay ignores the ratio" : "delay follows the ratio");
    PlatformRig rig;
    TimeRatio::SetCurrentRatio(0.5f);
    MovingPlatforme& p = rig.Add(1);
    p.delayBeforeStart = 1;
    p.ignoreFreezeDelay = c.ignoreFreezeDelay;
    p.ignoreFreeze = true;
    rig.Start(p);
    RunSeconds(rig.engine, c.delaySeconds - 0.1f);
    EXPECT_EQ(X(p), 0) << "still waiting";
    RunSeconds(rig.engine, 0.2f);
    EXPECT_GT(X(p), 0) << "moving";
  }
}

TEST(MovingPlatformeTiming, CurvesThatOvershootStayBetweenTheEnds) {
  PlatformRig rig;
  MovingPlatforme& p = rig.Add(1);
  p.moveCurve = engine::AnimationCurve({{0, 0, 0, 0}, {0.4f, 1.6f, 0, 0}, {1, -0.4f, 0, 0}});
  p.pingpong = false;
  p.oneLoop = true;
  rig.Start(p);
  float lowest = 100, highest = -100;
  for (int i = 0; i < 60; ++i) {
    RunSteps(rig.engine, 1);
    lowest = std::min(lowest, X(p));
    highest = std::max(highest, X(p));
  }
  EXPECT_EQ(highest, 10) << "held at the end position";
  EXPECT_EQ(lowest, 0) << "held at the start position";
}

TEST(MovingPlatformeMotion, TranslationFollowsPingPongAndOneLoop) {
  struct Case {
    bool pingpong, oneLoop;
    float x[4];  // at 0.4, 1.2, 2.6 and 3.8 seconds
  };
  // 10 units a second over a 1.01 s pass (50.5 steps): a wrapping pass restarts on its 51st
  // step, which puts the platform back at the start, so wrapping repeats every 1.02 s.
  const Case cases[] = {
      {true, false, {4, 8.2f, 5.8f, 2.4f}},   // there and back forever
      {false, false, {4, 1.8f, 5.6f, 7.4f}},  // there, jump back, again
      {true, true, {4, 8.2f, 0, 0}},          // there and back once, then rests at the start
      {false, true, {4, 10, 10, 10}},         // there once, then rests at the end
  };
  const float times[] = {0.4f, 1.2f, 2.6f, 3.8f};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pingpong " << c.pingpong << " oneLoop " << c.oneLoop);
    PlatformRig rig;
    MovingPlatforme& p = rig.Add(1.01f);
    p.moveDelta = {10.1f, 0, 0};
    p.pingpong = c.pingpong;
    p.oneLoop = c.oneLoop;
    rig.Start(p);
    float elapsed = 0;
    for (int i = 0; i < 4; ++i) {
      RunSeconds(rig.engine, times[i] - elapsed);
      elapsed = times[i];
      // A one-loop run may rest up to one step (0.2 units) short of its final point.
      EXPECT_NEAR(X(p), c.x[i], 0.21f) << "at " << times[i] << " s";
    }
  }
}

TEST(MovingPlatformeMotion, RotationFollowsPingPongAndOneLoop) {
  struct Case {
    bool pingpong, oneLoop;
    float degrees[3];  // turned from the start at 0.4, 1.3 and 2.7 s, for 90 degrees a second
  };
  const Case cases[] = {
      {true, false, {36, 63, 63}},   // forwards, backwards, forwards
      {false, false, {36, 27, 63}},  // forwards, snapping back to the start every pass
      {true, true, {36, 63, 0}},     // forwards and back once
      {false, true, {36, 90, 90}},   // forwards once
  };
  const float times[] = {0.4f, 1.3f, 2.7f};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pingpong " << c.pingpong << " oneLoop " << c.oneLoop);
    PlatformRig rig;
    MovingPlatforme& p = rig.Add(0);
    p.moveRotationDuration = 1;
    p.rotationDelta = {0, 90, 0};
    p.pingpong = c.pingpong;
    p.oneLoop = c.oneLoop;
    rig.Start(p);
    float elapsed = 0;
    for (int i = 0; i < 3; ++i) {
      RunSeconds(rig.engine, times[i] - elapsed);
      elapsed = times[i];
      // Within a couple of steps (1.8 degrees each): each snap back spends one step.
      EXPECT_NEAR(Quat::Angle(p.r1, p.transform().rotation()), c.degrees[i], 4.0f) << "at " << times[i] << " s";
    }
  }
}

TEST(MovingPlatformeMotion, RotationTurnsAboutThePlatformsOwnAxes) {
  PlatformRig rig;
  MovingPlatforme& p = rig.Add(0);
  p.transform().SetRotation(Quat::Euler(0, 0, 90));
  p.moveRotationDuration = 0.5f;
  p.rotationDelta = {0, 90, 0};
  p.pingpong = false;
  p.oneLoop = true;
  rig.Start(p);
  RunSeconds(rig.engine, 1);
  const Quat start = Quat::Euler(0, 0, 90);
  EXPECT_LT(Quat::Angle(p.transform().rotation(), start * Quat::Euler(0, 90, 0)), 2.0f);
  EXPECT_GT(Quat::Angle(p.transform().rotation(), Quat::Euler(0, 90, 0) * start), 45.0f);
  EXPECT_LT(Quat::Angle(p.R2, start * Quat::Euler(0, 90, 0)), 0.01f);
}

TEST(MovingPlatformeLifecycle, ARestartedPlatformCyclesFromWhereItStoppedWithoutItsDelay) {
  PlatformRig rig;
  MovingPlatforme& p = rig.Add(1);
  p.delayBeforeStart = 0.5f;
  p.moveRotationDuration = 1;
  p.rotationDelta = {0, 90, 0};
  rig.Start(p);
  RunSeconds(rig.engine, 1);  // 0.5 s of delay, then half a pass
  p.Activate(false);
  const Vec3 stopped = p.transform().position();
  const Quat stoppedRotation = p.transform().rotation();
  ASSERT_NEAR(stopped.x, 5, 0.21f);
  RunSeconds(rig.engine, 0.5f);
  EXPECT_EQ(p.transform().position(), stopped) << "a stopped platform stays where it is";

  p.Activate(true);
  EXPECT_EQ(p.p1, stopped);
  EXPECT_EQ(p.P2, (stopped + Vec3{10, 0, 0}));
  EXPECT_EQ(p.r1, stoppedRotation);
  EXPECT_EQ(p.motion.currentTimeMove, 0);
  EXPECT_EQ(p.motion.currentTimeMoveRotation, 0);
  RunSteps(rig.engine, 1);
  EXPECT_NEAR(X(p), stopped.x + 0.2f, 1e-4f) << "moves at once: the delay is served once";

  const float clock = p.motion.currentTimeMove;
  p.Activate(true);
  EXPECT_EQ(p.motion.currentTimeMove, clock) << "activating a started platform changes nothing";
}

TEST(MovingPlatformeLifecycle, LocalPlatformsMoveInTheirParentsSpace) {
  PlatformRig rig;
  engine::GameObject& parent = rig.engine.scene().CreateGameObject("Section");
  parent.transform().SetPosition({100, 0, 0});
  parent.transform().SetRotation(Quat::Euler(0, 90, 0));
  engine::GameObject& go = rig.engine.scene().CreateGameObject("Platform", &parent.transform());
  go.transform().SetLocalPosition({1, 0, 0});
  auto& p = go.AddComponent<MovingPlatforme>();
  p.local = true;
  p.moveDuration = 1;
  p.moveDelta = {0, 0, 5};
  p.pingpong = false;
  p.oneLoop = true;
  rig.Start(p);
  EXPECT_EQ(p.p1, (Vec3{1, 0, 0}));
  RunSeconds(rig.engine, 1.5f);
  const Vec3 local = go.transform().localPosition();
  EXPECT_NEAR(local.x, 1, 1e-4f);
  EXPECT_NEAR(local.z, 5, 0.11f);
  const Vec3 world = go.transform().position();
  const Vec3 expected = parent.transform().TransformPoint(local);
  EXPECT_NEAR(world.x, expected.x, 1e-3f);
  EXPECT_NEAR(world.z, expected.z, 1e-3f);
  EXPECT_GT(world.x, 104) << "the local offset is turned with the parent";
}

TEST(MovingPlatformeFreezeLook, AWrappingPlatformShowsTheNormalLookOnItsJumpAndTheFreezeLookAfter) {
  PlatformRig rig;
  TimeRatio::SetCurrentRatio(0.5f);
  MovingPlatforme& p = rig.Add(0.2f);
  p.pingpong = false;
  p.ignoreFreeze = true;
  auto& trail = p.gameObject().AddComponent<engine::TrailRenderer>();
  p.gameObject().AddComponent<EffectFreeze>();
  rig.Start(p);
  ASSERT_TRUE(trail.enabled()) << "slowed: the trail draws";

  float previous = p.motion.currentTimeMove;
  int jumps = 0;
  for (int step = 0; step < 40 && jumps < 2; ++step) {
    RunSteps(rig.engine, 1);
    const bool jumped = p.motion.currentTimeMove < previous;
    previous = p.motion.currentTimeMove;
    if (!jumped) {
      EXPECT_TRUE(trail.enabled()) << "step " << step;
      continue;
    }
    ++jumps;
    EXPECT_FALSE(trail.enabled()) << "the jump step wipes and hides the trail";
    EXPECT_EQ(trail.positionCount(), 0);
    EXPECT_EQ(X(p), 0);
  }
  EXPECT_EQ(jumps, 2);
}

TEST(MovingPlatformeForecast, ACopyOfTheMotionSteppedAheadLandsWhereThePlatformGoes) {
  // The built-in player steps a copy of a platform's motion to see where it will stand: the
  // copy must follow the very steps the platform makes, for every kind of motion.
  struct Case {
    const char* what;
    bool pingpong, oneLoop;
    float rotationDuration;
  };
  for (const Case c :
       {Case{"back and forth, turning back and forth", true, false, 0.7f},
        Case{"wrapping, turning round and round", false, false, 0.9f}, Case{"once there and back", true, true, 0.5f}}) {
    SCOPED_TRACE(c.what);
    PlatformRig rig;
    MovingPlatforme& p = rig.Add(0.6f);
    p.pingpong = c.pingpong;
    p.oneLoop = c.oneLoop;
    p.moveRotationDuration = c.rotationDuration;
    p.rotationDelta = {0, 120, 0};
    rig.Start(p);
    RunSteps(rig.engine, 7);
    MovingPlatforme::Motion forecast = p.CurrentMotion();
    // The ratio changes on the way, as a hold does; the copy is told the same ratios.
    const float ratios[] = {1, 1, 0.2f, 0.2f, 0.2f, 1, 0.5f, 1};
    for (int step = 0; step < 80; ++step) {
      const float r = ratios[step % 8];
      TimeRatio::SetCurrentRatio(r);
      p.Advance(forecast, r, 0.02f);
      RunSteps(rig.engine, 1);
      const Vec3 at = p.transform().position();
      ASSERT_NEAR(at.x, forecast.position.x, 1e-4f) << "step " << step;
      ASSERT_NEAR(Quat::Angle(p.transform().rotation(), forecast.rotation), 0, 1e-2f) << "step " << step;
    }
  }
}
