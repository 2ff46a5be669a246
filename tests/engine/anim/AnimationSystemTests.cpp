// The animation pass of the frame loop: which animators it steps, with which clock, and where
// in the frame; and animators stepped by hand with the system absent or the animator disabled.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace engine;
using animtest::Clip;
using animtest::LinearCurve;

namespace {

// With the slide clip below, one frame at normal speed moves x by 0.1 * 10 = 1, so x also counts
// the frames an animator was stepped.
constexpr float kFrame = 0.1f;

// x runs from 0 to 10 over 1 s, so x / 10 is the animated time.
const char* kSlide = R"({"$type": "AnimatorController",
  "parameters": [{"name": "Stop", "type": "trigger"}],
  "layers": [{"name": "Base", "states": [
    {"name": "Slide", "clip": "clips/slide.json", "transitions": [{"to": "Stopped", "conditions": [{"parameter": "Stop"}]}]},
    {"name": "Stopped"}]}]})";

// Gives each test an engine with the animation pass installed and one loaded controller. SetUp
// writes the clip before loading the controller, because a controller that refers to an unreadable
// clip file does not load.
class AnimationPass : public ::testing::Test {
 protected:
  void SetUp() override {
    content.Write("clips/slide.json", Clip(1, false, LinearCurve("", "localPosition.x", 0, 10, 1)));
    controller = content.Controller(kSlide);
    engine.AddSystem(std::make_unique<AnimationSystem>());
  }
  // Puts each animator on an object of its own, since they all write the x of their own transform.
  // They share the controller but keep separate times.
  Animator& Make(const char* name, AnimatorUpdateMode mode = AnimatorUpdateMode::Normal) {
    Animator& a = engine.scene().CreateGameObject(name).AddComponent<Animator>();
    a.controller = controller;
    a.updateMode = mode;
    return a;
  }
  static float X(const Animator& a) { return a.transform().localPosition().x; }

  // Declared before the engine, so it is destroyed after it: the controller and clip outlive the
  // animators that point to them.
  animtest::Content content;
  AnimatorController* controller = nullptr;
  Engine engine;
};

// Fires the trigger in its frame update and records, after all frame updates, which state the
// animator is in.
struct Stopper : Component {
  // Must be set before the second frame, when both callbacks use it.
  Animator* animator = nullptr;
  // Starts as false, so the test also fails if the late callback never runs in frame 2.
  bool stoppedInLateFrame = false;
  void OnFrame() override {
    if (Time::FrameCount() == 2) animator->SetTrigger("Stop");
  }
  void OnLateFrame() override {
    if (Time::FrameCount() == 2) stoppedInLateFrame = animator->GetCurrentState().IsName("Stopped");
  }
};

}  // namespace

TEST_F(AnimationPass, StepsLiveAnimatorsWithTheFrameTime) {
  Animator& a = Make("a");
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  EXPECT_NEAR(X(a), 3.0f, 1e-3f);
  EXPECT_NEAR(a.GetCurrentState().normalizedTime, 0.3f, 1e-4f);
}

TEST_F(AnimationPass, TimeScaleZeroHoldsScaledAnimatorsButNotUnscaledOnes) {
  Animator& scaled = Make("scaled");
  Animator& unscaled = Make("unscaled", AnimatorUpdateMode::UnscaledTime);
  Time::SetTimeScale(0);
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  EXPECT_NEAR(X(scaled), 0.0f, 1e-4f);
  EXPECT_NEAR(X(unscaled), 3.0f, 1e-3f);
  // The scaled animator now gets 0.05 s and moves to 0.5. The unscaled one gets the full 0.1 s for
  // the fourth time and reaches 4.
  Time::SetTimeScale(0.5f);
  engine.Step(kFrame);
  EXPECT_NEAR(X(scaled), 0.5f, 1e-3f);
  EXPECT_NEAR(X(unscaled), 4.0f, 1e-3f);
  // The time scale is static and outlives this test's engine, so it has to be put back for the
  // tests that follow. The checks above use EXPECT, which does not return early, so a failing
  // check does not skip this line.
  Time::SetTimeScale(1);
}

TEST_F(AnimationPass, SkipsDisabledAnimatorsAndInactiveObjects) {
  Animator& disabled = Make("disabled");
  Animator& hidden = Make("hidden");
  disabled.SetEnabled(false);
  hidden.gameObject().SetActive(false);
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  EXPECT_EQ(X(disabled), 0.0f);
  EXPECT_EQ(X(hidden), 0.0f);
  // The time spent inactive is not made up for: one step leads to x = 1, not 4.
  hidden.gameObject().SetActive(true);
  engine.Step(kFrame);
  EXPECT_NEAR(X(hidden), 1.0f, 1e-3f) << "stepped again once active";
}

TEST_F(AnimationPass, DisabledAnimatorIsSteppedByHandOnly) {
  Animator& a = Make("sampled");
  a.SetEnabled(false);
  // Four rounds of 0.02 + 0.03 s make 0.2 s, so x = 2. If the pass stepped it as well, another 0.4
  // s would bring x to 6.
  for (int i = 0; i < 4; ++i) {
    engine.Step(kFrame);
    a.Update(0.02f);
    a.Update(0.03f);
  }
  EXPECT_NEAR(X(a), 2.0f, 1e-3f);
}

TEST_F(AnimationPass, RunsAfterFrameUpdatesAndBeforeLateFrame) {
  Animator& a = Make("a");
  Stopper& stopper = engine.scene().CreateGameObject("stopper").AddComponent<Stopper>();
  stopper.animator = &a;
  // The first frame enters Slide. In the second, the trigger is set in OnFrame and must have been
  // acted on by OnLateFrame, which works only if the pass runs between the two.
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_TRUE(stopper.stoppedInLateFrame);
}

TEST(AnimatorManualStepping, WorksWithoutTheSystem) {
  animtest::Content content;
  content.Write("clips/slide.json", Clip(1, false, LinearCurve("", "localPosition.x", 0, 10, 1)));
  Engine engine;
  Animator& a = engine.scene().CreateGameObject("a").AddComponent<Animator>();
  a.controller = content.Controller(kSlide);
  engine.Step(kFrame);
  EXPECT_EQ(a.transform().localPosition().x, 0.0f) << "no system: the frame loop leaves it alone";
  a.Update(0.45f);
  EXPECT_NEAR(a.transform().localPosition().x, 4.5f, 1e-3f);
  // If the step were subtracted, the time would fall below 0 and x would return to 0.
  a.Update(-1.0f);
  EXPECT_NEAR(a.transform().localPosition().x, 4.5f, 1e-3f) << "a negative step counts as none";
}
