// Animator state machines: conditions, triggers consumed by the transition they fire,
// any-state transitions, exit times in normalised time, state speeds, and Play.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/core/Engine.h"
#include "support/LogCapture.h"

using namespace engine;
using animtest::Clip;
using animtest::ConstantCurve;

namespace {

// The component lives in the engine's scene and the caller gets a reference to it. The object name
// "animated" is part of the warning text that the last test expects, so renaming it breaks that
// test.
Animator& MakeAnimator(Engine& engine, AnimatorController* controller) {
  Animator& a = engine.scene().CreateGameObject("animated").AddComponent<Animator>();
  a.controller = controller;
  return a;
}

}  // namespace

TEST(AnimatorTransitions, ConditionKindsAndModes) {
  struct Case {
    const char* parameter;
    const char* mode;
    float threshold;
    // A float carries all three kinds: it is cast to int for "i", and for "b" anything but zero
    // means true.
    float value;  // written with the setter of the parameter's kind
    bool taken;
  };
  // The rows with value equal to threshold show that greater and less are strict: 0.5 is neither
  // greater nor less than 0.5. For the bool the mode itself says which value is wanted, and the
  // threshold is left at 0.
  const Case cases[] = {
      {"f", "greater", 0.5f, 0.6f, true}, {"f", "greater", 0.5f, 0.5f, false}, {"f", "less", 0.5f, 0.4f, true},
      {"f", "less", 0.5f, 0.5f, false},   {"f", "equals", 2.0f, 2.0f, true},   {"f", "notEquals", 2.0f, 2.0f, false},
      {"i", "greater", 2, 3, true},       {"i", "less", 2, 2, false},          {"i", "equals", 3, 3, true},
      {"i", "equals", 3, 4, false},       {"i", "notEquals", 3, 4, true},      {"b", "true", 0, 1, true},
      {"b", "true", 0, 0, false},         {"b", "false", 0, 0, true},          {"b", "false", 0, 1, false},
  };
  animtest::Content content;
  Engine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parameter) + " " + c.mode + " " + std::to_string(c.threshold) + " with " +
                 std::to_string(c.value));
    // The threshold is written with std::to_string, so an int condition also receives a decimal
    // such as 3.000000 and must still equal the integer 3.
    AnimatorController* controller = content.Controller(R"({"$type": "AnimatorController",
      "parameters": [{"name": "f", "type": "float"}, {"name": "i", "type": "int"}, {"name": "b", "type": "bool"}],
      "layers": [{"name": "Base", "states": [
        {"name": "A", "transitions": [{"to": "B", "conditions": [
          {"parameter": ")" + std::string(c.parameter) + R"(", "mode": ")" +
                                                        c.mode + R"(", "threshold": )" + std::to_string(c.threshold) +
                                                        R"(}]}]},
        {"name": "B"}]}]})");
    Animator& a = MakeAnimator(engine, controller);
    if (c.parameter[0] == 'f') a.SetFloat("f", c.value);
    if (c.parameter[0] == 'i') a.SetInteger("i", static_cast<int>(c.value));
    if (c.parameter[0] == 'b') a.SetBool("b", c.value != 0);
    // One update is enough to enter the default state A and also test its transitions, so a
    // condition that holds at the start leads to B at once.
    a.Update(0.1f);
    EXPECT_EQ(a.GetCurrentState().IsName("B"), c.taken);
  }
}

TEST(AnimatorTransitions, AllConditionsMustHold) {
  animtest::Content content;
  Engine engine;
  Animator& a = MakeAnimator(engine, content.Controller(R"({"$type": "AnimatorController",
    "parameters": [{"name": "Grounded", "type": "bool"}, {"name": "Speed", "type": "float"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Idle", "transitions": [{"to": "Run", "conditions": [
        {"parameter": "Grounded"}, {"parameter": "Speed", "mode": "greater", "threshold": 0.1}]}]},
      {"name": "Run"}]}]})"));
  // Only the second condition holds at first. A check that accepted any one condition would
  // already move to Run in the update below. The Grounded condition gives no mode and is met when
  // the bool is true.
  a.SetFloat("Speed", 1);
  a.Update(0.1f);
  EXPECT_TRUE(a.GetCurrentState().IsName("Idle"));
  a.SetBool("Grounded", true);
  a.Update(0.1f);
  EXPECT_TRUE(a.GetCurrentState().IsName("Run"));
}

TEST(AnimatorTriggers, FireOneTransitionAndAreConsumed) {
  animtest::Content content;
  Engine engine;
  // Both directions use the same trigger: a trigger that was not consumed would bounce back.
  Animator& a = MakeAnimator(engine, content.Controller(R"({"$type": "AnimatorController",
    "parameters": [{"name": "Jump", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Ground", "transitions": [{"to": "Air", "conditions": [{"parameter": "Jump"}]}]},
      {"name": "Air", "transitions": [{"to": "Ground", "conditions": [{"parameter": "Jump"}]}]}]}]})"));
  a.SetTrigger("Jump");
  a.Update(0.1f);
  EXPECT_TRUE(a.GetCurrentState().IsName("Air"));
  // GetBool reads triggers too, so it shows that the trigger was cleared within the update that
  // used it.
  EXPECT_FALSE(a.GetBool("Jump"));
  a.Update(0.1f);
  a.Update(0.1f);
  EXPECT_TRUE(a.GetCurrentState().IsName("Air"));
  a.SetTrigger("Jump");
  a.Update(0.1f);
  EXPECT_TRUE(a.GetCurrentState().IsName("Ground"));
}

TEST(AnimatorTriggers, StaySetUntilATransitionUsesThemOrTheyAreReset) {
  animtest::Content content;
  Engine engine;
  AnimatorController* controller = content.Controller(R"({"$type": "AnimatorController",
    "parameters": [{"name": "Go", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Intro", "transitions": [{"to": "Ready", "hasExitTime": true, "exitTime": 1}]},
      {"name": "Ready", "transitions": [{"to": "Gone", "conditions": [{"parameter": "Go"}]}]},
      {"name": "Gone"}]}]})");
  // Both animators share one controller but keep their own parameters and state, so resetting the
  // trigger on one leaves it set on the other.
  Animator& waits = MakeAnimator(engine, controller);
  Animator& reset = MakeAnimator(engine, controller);
  for (Animator* a : {&waits, &reset}) {
    a->SetTrigger("Go");
    // At 0.5 of the exit time 1 neither animator can leave Intro, and no transition there asks for
    // Go, so the trigger just waits.
    a->Update(0.5f);  // Intro has no clip: one second of normalised time
    EXPECT_TRUE(a->GetCurrentState().IsName("Intro"));
    EXPECT_TRUE(a->GetBool("Go"));
  }
  reset.ResetTrigger("Go");
  // The time reaches 0.5 + 0.6 = 1.1 and passes the exit point. Although Go is still set on the
  // first animator, it stops in Ready: an update does not run on through a second transition, so
  // Gone needs the update that follows.
  for (Animator* a : {&waits, &reset}) a->Update(0.6f);
  EXPECT_TRUE(waits.GetCurrentState().IsName("Ready"));
  waits.Update(0.1f);
  reset.Update(0.1f);
  EXPECT_TRUE(waits.GetCurrentState().IsName("Gone"));
  EXPECT_TRUE(reset.GetCurrentState().IsName("Ready"));
}

TEST(AnimatorAnyState, TransitionLeavesWhicheverStatePlays) {
  animtest::Content content;
  Engine engine;
  AnimatorController* controller = content.Controller(R"({"$type": "AnimatorController",
    "parameters": [{"name": "Running", "type": "bool"}, {"name": "Death", "type": "trigger"}],
    "layers": [{"name": "Base", "defaultState": "Idle",
      "states": [
        {"name": "Idle", "transitions": [{"to": "Run", "conditions": [{"parameter": "Running"}]}]},
        {"name": "Run"},
        {"name": "Death", "onEnter": "died"}],
      "anyStateTransitions": [{"to": "Death", "conditions": [{"parameter": "Death"}]}]}]})");
  for (bool running : {false, true}) {
    SCOPED_TRACE(running ? "from Run" : "from Idle");
    // A new animator for each turn begins in Idle again, because the current state belongs to the
    // animator and not to the shared controller.
    Animator& a = MakeAnimator(engine, controller);
    a.SetBool("Running", running);
    a.Update(0.1f);
    EXPECT_TRUE(a.GetCurrentState().IsName(running ? "Run" : "Idle"));
    // Neither Idle nor Run has a transition to Death of its own, so only the any-state list can
    // lead there. As with ordinary transitions, taking it consumes the trigger.
    a.SetTrigger("Death");
    a.Update(0.1f);
    EXPECT_TRUE(a.GetCurrentState().IsName("Death"));
    EXPECT_FALSE(a.GetBool("Death"));
  }
}

TEST(AnimatorAnyState, DoesNotRestartTheStateItLeadsToUnlessAllowed) {
  animtest::Content content;
  Engine engine;
  for (bool toSelf : {false, true}) {
    SCOPED_TRACE(toSelf ? "canTransitionToSelf" : "default");
    Animator& a = MakeAnimator(engine, content.Controller(R"({"$type": "AnimatorController",
      "parameters": [{"name": "Hit", "type": "trigger"}],
      "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Flinch", "onEnter": "flinch"}],
        "anyStateTransitions": [{"to": "Flinch", "conditions": [{"parameter": "Hit"}], "canTransitionToSelf": )" +
                                                          std::string(toSelf ? "true" : "false") + "}]}]}"));
    int entered = 0;
    // The comparison is evaluated first and adds 1 or 0, so this counts the entries into Flinch
    // and ignores other events.
    a.onStateEvent.SubscribeUnowned([&](const std::string& e) { entered += e == "flinch"; });
    a.SetTrigger("Hit");
    a.Update(0.25f);
    // Flinch is already playing when the trigger is set again, so this second update is where the
    // two settings differ: by default the transition is passed over, otherwise the state starts
    // again.
    a.SetTrigger("Hit");
    a.Update(0.25f);
    EXPECT_EQ(entered, toSelf ? 2 : 1);
    EXPECT_EQ(a.GetBool("Hit"), !toSelf) << "a trigger no transition took stays set";
    // Entering a state sets its time to zero, and the update that enters it adds nothing. By
    // default the second update adds 0.25 to the running state; with a restart the time is back at
    // 0. Without a clip, normalised time counts in seconds.
    EXPECT_FLOAT_EQ(a.GetCurrentState().normalizedTime, toSelf ? 0.0f : 0.25f);
  }
}

TEST(AnimatorExitTime, OneShotStateLeavesWhenItsClipHasPlayed) {
  animtest::Content content;
  content.Write("clips/hide.json", Clip(0.5f, false, ConstantCurve("", "localPosition.x", 1)));
  Engine engine;
  // The transition sets hasExitTime without an exitTime, and the checks below expect it to wait
  // for the end of the clip.
  Animator& a = MakeAnimator(engine, content.Controller(R"({"$type": "AnimatorController",
    "layers": [{"name": "Base", "states": [
      {"name": "Hide", "clip": "clips/hide.json", "transitions": [{"to": "Hidden", "hasExitTime": true}]},
      {"name": "Hidden"}]}]})"));
  // 0.3 s of a 0.5 s clip is 0.6 in normalised time, before the end. Another 0.3 s makes 1.2, so
  // the end is passed and the state is left even though no update lands exactly on it.
  a.Update(0.3f);
  EXPECT_TRUE(a.GetCurrentState().IsName("Hide"));
  EXPECT_NEAR(a.GetCurrentState().normalizedTime, 0.6f, 1e-5f);
  EXPECT_FLOAT_EQ(a.GetCurrentState().length, 0.5f);
  a.Update(0.3f);
  EXPECT_TRUE(a.GetCurrentState().IsName("Hidden"));
}

TEST(AnimatorExitTime, LoopingStateOffersItsExitPointOncePerLoop) {
  animtest::Content content;
  content.Write("clips/loop.json", Clip(1.0f, true, ConstantCurve("", "localPosition.x", 1)));
  Engine engine;
  Animator& a = MakeAnimator(engine, content.Controller(R"({"$type": "AnimatorController",
    "parameters": [{"name": "Go", "type": "bool"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Loop", "clip": "clips/loop.json", "transitions": [
        {"to": "Out", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "Go"}]}]},
      {"name": "Out"}]}]})"));
  for (int i = 0; i < 3; ++i) a.Update(0.2f);  // passes 0.5 while Go is false
  // Go becomes true at 0.6, after the first exit point at 0.5. The condition is tested as the
  // point is passed, so being late for it means waiting for the next loop's point at 1.5.
  a.SetBool("Go", true);
  for (int i = 0; i < 4; ++i) a.Update(0.2f);  // up to 1.4: no exit point passed since
  EXPECT_TRUE(a.GetCurrentState().IsName("Loop"));
  // Normalised time keeps counting past 1 in a looping state: 1.4 means one full loop and 0.4 of
  // the second. The tolerance absorbs the rounding of seven added steps.
  EXPECT_NEAR(a.GetCurrentState().normalizedTime, 1.4f, 1e-4f);
  a.Update(0.2f);  // passes 1.5
  EXPECT_TRUE(a.GetCurrentState().IsName("Out"));
}

TEST(AnimatorStates, SpeedIsStateSpeedTimesParameterTimesAnimatorSpeed) {
  animtest::Content content;
  content.Write("clips/run.json", Clip(2.0f, true, ConstantCurve("", "localPosition.x", 1)));
  Engine engine;
  Animator& a = MakeAnimator(engine, content.Controller(R"({"$type": "AnimatorController",
    "parameters": [{"name": "RunningSpeed", "type": "float", "defaultValue": 1}],
    "layers": [{"name": "Base", "states": [
      {"name": "Run", "clip": "clips/run.json", "speed": 2, "speedParameter": "RunningSpeed"}]}]})"));
  a.speed = 3;
  a.SetFloat("RunningSpeed", 0.5f);
  a.Update(0.2f);
  // The reported speed is the full product, 2 x 0.5 x 3 = 3, not the state's own value of 2.
  EXPECT_FLOAT_EQ(a.GetCurrentState().speed, 3.0f);
  EXPECT_NEAR(a.GetCurrentState().normalizedTime, 0.3f, 1e-5f);  // 0.2 s x 3 / 2 s
  EXPECT_TRUE(a.GetCurrentState().loop);
  // A factor of zero freezes the state where it is: the product becomes 0, so the next 0.2 s adds
  // nothing to the 0.3 already played.
  a.SetFloat("RunningSpeed", 0);
  a.Update(0.2f);
  EXPECT_NEAR(a.GetCurrentState().normalizedTime, 0.3f, 1e-5f);
}

TEST(AnimatorStates, PlayJumpsAtOnceAndUnknownStatesWarn) {
  // The capture is set up before the animator exists, so it is in place for each warning counted
  // at the end.
  testsupport::LogCapture log;
  animtest::Content content;
  Engine engine;
  Animator& a = MakeAnimator(engine, content.Controller(R"({"$type": "AnimatorController",
    "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Win", "onEnter": "won"}]}]})"));
  std::vector<std::string> events;
  a.onStateEvent.SubscribeUnowned([&](const std::string& e) { events.push_back(e); });
  // No update has run yet, so Play must work on an animator that has not started. The second
  // argument is a normalised start time, and the entry event is reported before Play returns.
  a.Play("Win", 0.25f);
  EXPECT_TRUE(a.GetCurrentState().IsName("Win"));
  EXPECT_FLOAT_EQ(a.GetCurrentState().normalizedTime, 0.25f);
  EXPECT_EQ(events, std::vector<std::string>{"won"});
  // The unknown name is asked for twice to show that the warning is logged once per animator and
  // name, so a call repeated every frame does not flood the log. The current state stays as it
  // was.
  a.Play("Victory");
  a.Play("Victory");
  EXPECT_TRUE(a.GetCurrentState().IsName("Win"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on \"animated\": no state named \"Victory\""), 1);
}
