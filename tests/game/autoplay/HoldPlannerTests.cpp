// The built-in player's look ahead: where boxes block the runner's corridor, and the choice
// between holding and letting go that keeps the runner clear of forecast obstacles.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quat.h"
#include "game/autoplay/HoldPlanner.h"

using engine::Quat;
using engine::Vec3;

namespace {

FrameBox Box(Vec3 center, Vec3 half, Quat rotation = Quat::Identity()) {
  FrameBox box;
  box.center = center;
  box.axis[0] = rotation * Vec3{1, 0, 0};
  box.axis[1] = rotation * Vec3{0, 1, 0};
  box.axis[2] = rotation * Vec3{0, 0, 1};
  box.halfExtents[0] = half.x;
  box.halfExtents[1] = half.y;
  box.halfExtents[2] = half.z;
  return box;
}

// A bar of the given half width sweeping across the path, back and forth between -reach and
// +reach in passTime seconds of its clock, 4 units deep from `at` ahead.
ForecastTrack Sweeper(float at, float halfWidth, float reach, float passTime, float startClock,
                      const HoldPlanner::Settings& s, float seconds = 4) {
  ForecastTrack track;
  const RunnerCorridor corridor;
  for (int i = 0; i * s.sampleTime <= seconds; ++i) {
    const float t = startClock + static_cast<float>(i) * s.sampleTime;
    const float phase = std::fmod(t, 2 * passTime) / passTime;
    const float w = phase <= 1 ? phase : 2 - phase;
    const float x = -reach + 2 * reach * w;
    const PathSpan span = CorridorSpan(Box({x, 0.8f, at + 2}, {halfWidth, 0.8f, 2}), corridor);
    track.spans.push_back(span);
    if (!span.Empty()) {
      track.reach.Include(span.min);
      track.reach.Include(span.max);
    }
  }
  return track;
}

// The forecast as it stands once the obstacle's clock has run `clock` and the runner has come
// `runnerAt` along its path: earlier samples dropped, spans measured from the runner.
ForecastTrack Shifted(const ForecastTrack& from, float clock, float runnerAt, const HoldPlanner::Settings& s) {
  ForecastTrack track;
  const std::size_t skip = std::min(static_cast<std::size_t>(std::lround(clock / s.sampleTime)), from.spans.size() - 1);
  for (std::size_t i = skip; i < from.spans.size(); ++i) {
    PathSpan span = from.spans[i];
    if (!span.Empty()) span = {span.min - runnerAt, span.max - runnerAt};
    track.spans.push_back(span);
  }
  track.reach = {from.reach.min - runnerAt, from.reach.max - runnerAt};
  return track;
}

}  // namespace

TEST(CorridorSpan, WhereABoxSharesPointsWithTheCorridor) {
  const RunnerCorridor corridor{0.5f, 0.0f, 1.8f};
  struct Case {
    const char* what;
    FrameBox box;
    bool empty;
    float min, max;
  };
  const float diagonal = std::sqrt(2.0f);
  const Case cases[] = {
      {"straight across the path", Box({0, 1, 10}, {3, 1, 1}), false, 9, 11},
      {"beside the path", Box({2, 1, 10}, {1, 1, 1}), true, 0, 0},
      {"overhead", Box({0, 3, 10}, {3, 0.5f, 1}), true, 0, 0},
      {"just touching the side", Box({1.4f, 1, 10}, {1, 1, 1}), false, 9, 11},
      // A unit square turned 45 degrees about up, centred on the path: its diamond reaches
      // sqrt(2) along the path, cut by the corridor's sides to sqrt(2) - 0.5 on the centre line.
      {"turned about up, on the path", Box({0, 1, 10}, {1, 1, 1}, Quat::Euler({0, 45, 0})), false, 10 - diagonal,
       10 + diagonal},
      // Only the diamond's corner towards the path reaches in: at the corridor's side, x = 0.5,
      // its edges are sqrt(2) - 1.1 from its centre line along the path.
      {"turned, its corner poking in", Box({1.6f, 1, 10}, {1, 1, 1}, Quat::Euler({0, 45, 0})), false,
       10 - (diagonal - 1.1f), 10 + (diagonal - 1.1f)},
      {"turned, its corner short of the path", Box({2, 1, 10}, {1, 1, 1}, Quat::Euler({0, 45, 0})), true, 0, 0},
  };
  for (const Case& c : cases) {
    const PathSpan span = CorridorSpan(c.box, corridor);
    EXPECT_EQ(span.Empty(), c.empty) << c.what;
    if (c.empty || span.Empty()) continue;
    EXPECT_NEAR(span.min, c.min, 1e-3f) << c.what;
    EXPECT_NEAR(span.max, c.max, 1e-3f) << c.what;
  }
}

TEST(HoldPlanner, LetsGoWhenNothingIsInTheWay) {
  HoldPlanner planner;
  std::vector<ForecastTrack> tracks;
  EXPECT_FALSE(planner.Decide(9, 1, false, 140, tracks).hold);
  // A box standing beside the path forecasts no span at all.
  tracks.push_back(Sweeper(8, 1, 0, 0.6f, 0, planner.settings));
  tracks.back().spans.assign(tracks.back().spans.size(), PathSpan{});
  tracks.back().reach = PathSpan{};
  EXPECT_FALSE(planner.Decide(9, 1, false, 140, tracks).hold);
}

TEST(HoldPlanner, FindsAClearPassThroughASweeperThatFullSpeedCannotGive) {
  HoldPlanner planner;
  const HoldPlanner::Settings& s = planner.settings;
  // At full speed the bar closes the path every 0.6 s for longer than the runner takes to go
  // past it: only holding gets through. Whatever its phase, a clear plan exists.
  for (float startClock : {0.0f, 0.15f, 0.3f, 0.45f, 0.6f, 0.9f}) {
    std::vector<ForecastTrack> tracks{Sweeper(8, 1.25f, 4.5f, 0.6f, startClock, s)};
    // Follow the plan as the game does: a decision is taken again at every step and reaches
    // the game a step late; a new touch then first sets full speed and slows from the step
    // after, letting go restores full speed at once.
    float clock = 0;
    bool down = false;
    float nextRatio = 1;
    bool hit = false;
    int held = 0;
    for (int step = 0; step < 120 && !hit; ++step) {
      const float runnerAt = 9 * s.stepTime * static_cast<float>(step);
      std::vector<ForecastTrack> now{Shifted(tracks[0], clock, runnerAt, s)};
      const HoldPlanner::Decision d = planner.Decide(9, nextRatio, down, 140 - held, now);
      const float ratio = nextRatio;
      nextRatio = d.hold && down ? s.slowRatio : 1;
      down = d.hold;
      held += ratio < 1 ? 1 : 0;
      clock += ratio * s.stepTime;
      // The runner's body at its next step against the obstacle's span at that clock.
      const PathSpan at =
          tracks[0]
              .spans[std::min(tracks[0].spans.size() - 1, static_cast<std::size_t>(std::lround(clock / s.sampleTime)))];
      const float body = runnerAt + 9 * s.stepTime;
      hit = !at.Empty() && at.min <= body + s.bodyHalfDepth && at.max >= body - s.bodyHalfDepth;
    }
    EXPECT_FALSE(hit) << "bar starting at clock " << startClock;
  }
}

TEST(HoldPlanner, AHoldIsBoundedByTheEnergyAndByWhenTheRunTakesTouches) {
  HoldPlanner planner;
  const HoldPlanner::Settings& s = planner.settings;
  // A gate 4 to 6 units ahead that closes once its clock passes 0.3 s: at full speed it is
  // closed when the runner gets there (about step 21); slowed from now on it is still open
  // when the runner is through (about step 35).
  ForecastTrack gate;
  for (int i = 0; i * s.sampleTime <= 4; ++i)
    gate.spans.push_back(static_cast<float>(i) * s.sampleTime >= 0.3f ? PathSpan{4, 6} : PathSpan{});
  gate.reach = {4, 6};
  const std::vector<ForecastTrack> tracks{gate};

  // It may wait a few steps before holding; the plan holds until the runner is through.
  const HoldPlanner::Decision free = planner.Decide(9, 1, false, 140, tracks);
  EXPECT_EQ(free.clearSteps, free.lookedSteps);
  EXPECT_GT(free.heldSteps, 20);
  EXPECT_LT(free.heldSteps, 40);

  const HoldPlanner::Decision drained = planner.Decide(9, 1, false, 10, tracks);
  EXPECT_LT(drained.clearSteps, drained.lookedSteps) << "ten slowed steps cannot keep the gate open";

  const HoldPlanner::Decision noTouches = planner.Decide(9, 1, false, 140, tracks, 30);
  EXPECT_FALSE(noTouches.hold) << "a touch the run does not take is no use";
  EXPECT_LT(noTouches.clearSteps, noTouches.lookedSteps);

  // A hold in progress keeps its effect while the run takes no new touch.
  const HoldPlanner::Decision holding = planner.Decide(9, s.slowRatio, true, 140, tracks, 30);
  EXPECT_TRUE(holding.hold);
  EXPECT_EQ(holding.clearSteps, holding.lookedSteps);
}
