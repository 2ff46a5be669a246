// Routine timing under time scales, stopping with the owner, and the frame clocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "support/Probe.h"

using namespace engine;

namespace {
// Starts coroutines on a Host component, steps the engine by fixed frames and checks in which
// frame each one resumes. The routines append text with Time::FrameCount to a caller's vector, so
// an expected "done@30" pins both the order and the exact frame. Later tests check that a routine
// ends with its component, and that physics steps, time scale and the long-frame limit agree with
// the clocks. Each vector is declared before the engine, since routines keep a reference to it.
constexpr float kFrame = 1.0f / 60.0f;

struct Host : Component {};

// A coroutine keeps its reference parameter as a reference, so the vector must outlive the
// routine. The first push happens inside StartRoutine, before any frame.
Routine WaitScaled(float seconds, std::vector<std::string>& out) {
  out.push_back("start");
  co_await WaitForSeconds{seconds};
  out.push_back("done@" + std::to_string(Time::FrameCount()));
}

Routine WaitReal(float seconds, std::vector<std::string>& out) {
  co_await WaitForSecondsRealtime{seconds};
  out.push_back("real@" + std::to_string(Time::FrameCount()));
}

Routine Child(std::vector<std::string>& out) {
  out.push_back("child");
  co_await NextFrame{};
  out.push_back("child-after@" + std::to_string(Time::FrameCount()));
}

// Awaiting Child runs it inside this routine's turn: Child's part before its first wait executes
// at once, and Parent goes on in the same frame in which Child finishes.
Routine Parent(std::vector<std::string>& out) {
  co_await Child(out);
  out.push_back("parent@" + std::to_string(Time::FrameCount()));
  co_await EndOfFrame{};
  out.push_back("end@" + std::to_string(Time::FrameCount()));
}

void StepFrames(Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.Step(kFrame);
}
}  // namespace

TEST(Routines, ScaledWaitEndsAtTheFirstFrameAtOrPastItsTime) {
  std::vector<std::string> out;
  Engine engine;
  Host& host = engine.scene().CreateGameObject("host").AddComponent<Host>();
  host.StartRoutine(WaitScaled(0.5f, out));
  EXPECT_EQ(out, (std::vector<std::string>{"start"})) << "runs at once until its first wait";
  StepFrames(engine, 40);
  // Started at t = 0: frame 30 is at t = 0.5.
  EXPECT_EQ(out, (std::vector<std::string>{"start", "done@30"}));
}

TEST(Routines, TimeScaleZeroHoldsScaledWaitsButNotRealtimeWaits) {
  std::vector<std::string> out;
  Engine engine;
  Host& host = engine.scene().CreateGameObject("host").AddComponent<Host>();
  Time::SetTimeScale(0);
  host.StartRoutine(WaitScaled(0.1f, out));
  host.StartRoutine(WaitReal(0.1f, out));
  StepFrames(engine, 120);
  // At 60 frames a second 0.1 s is 6 frames, hence real@6. The scaled wait saw 120 frames pass
  // with no game time, as the zero clock below confirms.
  EXPECT_EQ(out, (std::vector<std::string>{"start", "real@6"}));
  EXPECT_EQ(Time::time(), 0.0f);
  Time::SetTimeScale(1);
  StepFrames(engine, 6);
  // The scaled wait starts to count only now: 120 held frames plus 6 at normal scale make 126.
  EXPECT_EQ(out.back(), "done@126");
}

TEST(Routines, NestedRoutineAndEndOfFrame) {
  std::vector<std::string> out;
  Engine engine;
  Host& host = engine.scene().CreateGameObject("host").AddComponent<Host>();
  host.StartRoutine(Parent(out));
  EXPECT_EQ(out, (std::vector<std::string>{"child"}));
  StepFrames(engine, 1);
  // A single Step resumes the child, lets the parent continue and then reaches the EndOfFrame
  // wait, all in frame 1.
  EXPECT_EQ(out, (std::vector<std::string>{"child", "child-after@1", "parent@1", "end@1"}));
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST(Routines, StopWithTheirComponent) {
  std::vector<std::string> out;
  Engine engine;
  GameObject& go = engine.scene().CreateGameObject("host");
  Host& host = go.AddComponent<Host>();
  host.StartRoutine(WaitScaled(0.05f, out));
  // The wait needs only 3 frames, so the 10 that follow would show a "done" entry if disabling
  // merely paused the check.
  host.SetEnabled(false);
  StepFrames(engine, 10);
  EXPECT_EQ(out, (std::vector<std::string>{"start"}));

  // Enabling the component again does not revive the stopped routine; the second "start" comes
  // from a new one. That one ends through the other path, destruction of its object.
  host.SetEnabled(true);
  RoutineHandle h = host.StartRoutine(WaitScaled(0.05f, out));
  EXPECT_TRUE(engine.routines().IsRunning(h));
  DestroyImmediate(go);
  StepFrames(engine, 10);
  EXPECT_EQ(out, (std::vector<std::string>{"start", "start"}));
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST(Routines, StartingOnAnInactiveComponentDoesNothing) {
  std::vector<std::string> out;
  Engine engine;
  GameObject& go = engine.scene().CreateGameObject("host");
  Host& host = go.AddComponent<Host>();
  go.SetActive(false);
  // The handle tests false and not even "start" is recorded: the routine body never begins.
  EXPECT_FALSE(host.StartRoutine(WaitScaled(0.1f, out)));
  EXPECT_TRUE(out.empty());
}

TEST(Routines, ARoutineMayDisableItsOwnComponent) {
  std::vector<std::string> out;
  Engine engine;
  Host& host = engine.scene().CreateGameObject("host").AddComponent<Host>();
  // The host and list are passed as parameters, which the coroutine frame stores. Captures would
  // be reached through the lambda object, which would then have to outlive the routine.
  auto selfStop = [](Host& h, std::vector<std::string>& o) -> Routine {
    co_await NextFrame{};
    h.SetEnabled(false);  // stops this very routine; it must finish its step safely
    o.push_back("after-disable");
    co_await NextFrame{};
    o.push_back("never");
  };
  host.StartRoutine(selfStop(host, out));
  StepFrames(engine, 3);
  EXPECT_EQ(out, (std::vector<std::string>{"after-disable"}));
}

TEST(Time, PhysicsStepsFollowTheGameClockWithABound) {
  struct Counter : Component {
    int steps = 0;
    float dt = 0;
    void OnPhysicsStep() override {
      ++steps;
      // Read inside a physics step, DeltaTime gives the fixed 0.02 s and not the length of the
      // frame.
      dt = Time::DeltaTime();
    }
  };
  Engine engine;
  Counter& c = engine.scene().CreateGameObject("c").AddComponent<Counter>();
  StepFrames(engine, 60);
  EXPECT_EQ(c.steps, 50) << "one second of 0.02 s steps";
  EXPECT_FLOAT_EQ(c.dt, 0.02f);
  EXPECT_EQ(Time::FrameCount(), 60);
  EXPECT_NEAR(Time::time(), 1.0f, 1e-5f);

  // A very long frame is clamped: at most a third of a second of steps.
  c.steps = 0;
  engine.Step(5.0f);
  // A third of a second holds 16.67 steps of 0.02 s, so 16 or 17 run, depending on the time left
  // over from earlier frames. The clamp shortens DeltaTime, while UnscaledDeltaTime still reports
  // the full 5 s.
  EXPECT_LE(c.steps, 17);
  EXPECT_NEAR(Time::DeltaTime(), 1.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(Time::UnscaledDeltaTime(), 5.0f, 1e-5f);

  c.steps = 0;
  Time::SetTimeScale(0.5f);
  StepFrames(engine, 60);
  // Sixty frames at half scale are 0.5 s of game time, and 0.5 / 0.02 = 25 steps.
  EXPECT_EQ(c.steps, 25);
}

namespace {
/// What a game sees of its frames: each frame's clock and the physics steps before it, and
/// which frames were drawn.
struct FrameLog : Component {
  std::vector<std::string> frames;
  int steps = 0;
  void OnPhysicsStep() override { ++steps; }
  void OnFrame() override {
    char line[80];
    std::snprintf(line, sizeof line, "%lld t=%.5f dt=%.5f steps=%d", static_cast<long long>(Time::FrameCount()),
                  Time::time(), Time::DeltaTime(), steps);
    frames.emplace_back(line);
  }
};

struct DrawCounter : EngineSystem {
  int draws = 0;
  void OnRender(Scene&) override { ++draws; }
};

/// Plays display frames of the given lengths, in turn, until seconds of real time have passed.
FrameLog& PlayFixed(Engine& engine, const std::vector<float>& displayFrames, float seconds) {
  engine.SetFixedFrame(kFrame);
  FrameLog& log = engine.scene().CreateGameObject("log").AddComponent<FrameLog>();
  double played = 0;
  for (std::size_t i = 0; played + 1e-6 < seconds; ++i) {
    const float dt = displayFrames[i % displayFrames.size()];
    engine.Step(dt);
    played += dt;
  }
  return log;
}
}  // namespace

TEST(Time, WithAFixedFrameTheGameFramesDoNotDependOnTheDisplayFrames) {
  Engine reference;
  const std::vector<std::string> sixty = PlayFixed(reference, {kFrame}, 2.0f).frames;
  ASSERT_EQ(sixty.size(), 120u);
  // 30 fps, an uneven window clock (short and long frames, one shorter than a game frame) and
  // a display faster than the game: the same game frames, with the same clocks and steps.
  const std::vector<std::vector<float>> displays = {{1.0f / 30}, {0.007f, 0.05f, 0.0263f, 0.0837f}, {1.0f / 144}};
  for (const std::vector<float>& display : displays) {
    Engine engine;
    const std::vector<std::string> frames = PlayFixed(engine, display, 2.0f).frames;
    ASSERT_GE(frames.size(), 119u) << display.front();
    // Real time left over that is short of a whole game frame waits for the next display frame.
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], sixty[i]) << display.front();
  }
}

TEST(Time, WithAFixedFrameEachDisplayFrameIsDrawnOnceEvenWhenNoGameFrameIsDue) {
  Engine engine;
  engine.SetFixedFrame(kFrame);
  DrawCounter& draws = engine.AddSystem(std::make_unique<DrawCounter>());
  engine.Step(1.0f / 30);
  EXPECT_EQ(engine.LastStepFrames(), 2);
  EXPECT_EQ(draws.draws, 1);
  engine.Step(0.004f);
  EXPECT_EQ(engine.LastStepFrames(), 0);
  EXPECT_EQ(draws.draws, 2);
  EXPECT_NEAR(engine.FrameRemainder(), 0.24f, 1e-3f);
  EXPECT_EQ(Time::FrameCount(), 2);
  // A stall banks at most the longest frame: a third of a second, twenty game frames.
  engine.Step(5.0f);
  EXPECT_EQ(engine.LastStepFrames(), 20);
  EXPECT_EQ(draws.draws, 3);
}

namespace {
/// Moves one unit along x every physics step; a frame may put it elsewhere instead.
struct Stepper : Component {
  std::optional<float> putAt;
  void OnPhysicsStep() override { transform().SetPosition(transform().position() + Vec3{1, 0, 0}); }
  void OnFrame() override {
    if (putAt) transform().SetPosition({*putAt, 0, 0});
    putAt.reset();
  }
};

/// Where the drawing sees a transform.
struct DrawnAt : EngineSystem {
  Transform* watched = nullptr;
  float x = 0;
  void OnRender(Scene&) override { x = watched->position().x; }
};
}  // namespace

TEST(Time, AFrameDrawnBetweenPhysicsStepsShowsWhatTheyMoveThatFarAlong) {
  Engine engine;
  engine.SetDrawBetweenSteps(true);
  Stepper& mover = engine.scene().CreateGameObject("mover").AddComponent<Stepper>();
  DrawnAt& drawn = engine.AddSystem(std::make_unique<DrawnAt>());
  drawn.watched = &mover.transform();
  engine.Step(0.03f);  // one 0.02 s step, drawn half a step past it
  EXPECT_NEAR(drawn.x, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(mover.transform().position().x, 1.0f) << "the game's own placement is untouched";
  engine.Step(0.005f);  // no new step: further along the same one
  EXPECT_NEAR(drawn.x, 0.75f, 1e-4f);
  // A placement outside the steps is drawn where it is, not blended from where it was.
  mover.putAt = 10.0f;
  engine.Step(0.001f);
  EXPECT_FLOAT_EQ(drawn.x, 10.0f);
  // Off, the drawing shows the latest step.
  engine.SetDrawBetweenSteps(false);
  engine.Step(0.01f);
  EXPECT_FLOAT_EQ(drawn.x, 11.0f);
}
