// Animation content through the asset database: a template whose Animator refers to a
// controller and its clips by path, and the one clear error of a bad controller or clip.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"

using namespace engine;
using animtest::Clip;
using animtest::ConstantCurve;
using animtest::LinearCurve;

// Follows the whole chain of references: the template names a controller file, which names the
// clip files. Loading the template is enough to bring in all of them, and a clone of it is then
// played by the frame loop.
TEST(AnimationLoading, TemplateAnimatorPlaysTheControllerAndClipsItNames) {
  animtest::Content content;
  content.Write("anim/idle.json", Clip(1, true, ConstantCurve("Body", "localPosition.y", 0)));
  content.Write("anim/death.json", Clip(0.5f, false, LinearCurve("Body", "localEulerAngles.x", 0, 90, 0.5f)));
  // Death can be reached from any state and its transition has neither a duration nor an exit
  // time, so the trigger switches to it at once, without a blend that would disturb the angle
  // checked below.
  content.Write("anim/runner.json", R"({"$type": "AnimatorController",
    "parameters": [{"name": "Freeze", "type": "bool"}, {"name": "RunningSpeed", "type": "float"},
                   {"name": "Death", "type": "trigger"}, {"name": "Win", "type": "trigger"}],
    "layers": [{"name": "Base", "defaultState": "Idle", "states": [
      {"name": "Idle", "clip": "anim/idle.json"},
      {"name": "Death", "clip": "anim/death.json"}],
      "anyStateTransitions": [{"to": "Death", "conditions": [{"parameter": "Death"}]}]}]})");
  // The updateMode is given as a number here; 1 is read back below as UnscaledTime. The child must
  // be called Body, because that is the path used by both clips.
  content.Write("templates/runner.json", R"({"name": "Runner",
    "components": [{"$type": "Animator", "$id": "anim", "controller": "anim/runner.json", "updateMode": 1}],
    "children": [{"name": "Body"}]})");

  std::string error;
  // Asking for an Animator from a template file returns the component inside it. This object is
  // the template's own and is only cloned and inspected here.
  auto* original = content.db->Load<Animator>("templates/runner.json", &error);
  ASSERT_NE(original, nullptr) << error;
  EXPECT_EQ(original->updateMode, AnimatorUpdateMode::UnscaledTime);
  ASSERT_NE(original->controller.Get(), nullptr);
  EXPECT_EQ(original->controller->parameters.size(), 4u);

  Engine engine;
  engine.AddSystem(std::make_unique<AnimationSystem>());
  // The clone is played by the engine's steps while the template stays at time 0, so the playing
  // state belongs to each animator and only the definition is shared.
  Animator& runner = Instantiate(*original);
  EXPECT_EQ(runner.controller.Get(), original->controller.Get()) << "clones share the definition asset";
  // One step before the trigger lets the animator enter its default state, so Idle is seen before
  // Death replaces it.
  engine.Step(0.1f);
  EXPECT_TRUE(runner.GetCurrentState().IsName("Idle"));
  runner.SetTrigger("Death");
  // The expected angle follows from the clip's straight line: 0.2 s of 0.5 s is 0.4 of the way,
  // and 0.4 * 90 = 36 degrees.
  for (int i = 0; i < 3; ++i) engine.Step(0.1f);
  EXPECT_TRUE(runner.GetCurrentState().IsName("Death"));
  // Looked up below the clone, since that is the hierarchy the animator writes to.
  Transform* body = runner.transform().Find("Body");
  ASSERT_NE(body, nullptr);
  // The step that takes the transition starts Death at 0; two more steps reach 0.2 s of 0.5.
  EXPECT_LT(Quat::Angle(body->localRotation(), Quat::Euler(36, 0, 0)), 0.05f);
  EXPECT_EQ(original->GetCurrentState().normalizedTime, 0.0f) << "the template itself never plays";
}

// Each case is a small controller with one mistake, paired with a piece of the error it must
// produce. The messages locate the mistake by a path of field names and zero-based indices, so
// changing either the wording or the path format in the loader means changing this table.
TEST(AnimationLoading, BadControllerStopsTheLoadNamingThePath) {
  struct Case {
    const char* json;
    // Searched for as a substring. Some entries therefore leave out the front of the path or the
    // end of the message, such as "conditions/0/mode", and do not pin down the rest.
    const char* fragment;
  };
  // To read an entry, take "/layers/0/states/0/transitions/0/to": it is the target of the first
  // transition of the first state in the first layer, here the misspelt "Jum". For duplicates the
  // path points at the second occurrence, so two parameters named "A" are reported at
  // /parameters/1/name.
  const Case cases[] = {
      {R"({"$type": "AnimatorController", "parameters": [{"name": "Freeze", "type": "boolean"}]})",
       "at /parameters/0/type: expected \"bool\", \"float\", \"int\" or \"trigger\", found \"boolean\""},
      {R"({"$type": "AnimatorController", "parameters": [{"name": "Lives", "type": "int", "defaultValue": 1.5}]})",
       "at /parameters/0/defaultValue: expected an integer for an int"},
      {R"({"$type": "AnimatorController", "parameters": [{"name": "A", "type": "bool"}, {"name": "A", "type": "float"}]})",
       "at /parameters/1/name: duplicate parameter \"A\""},
      {R"({"$type": "AnimatorController", "layers": [{"name": "Base", "states": [
          {"name": "Idle", "transitions": [{"to": "Jum", "hasExitTime": true}]}, {"name": "Jump"}]}]})",
       "at /layers/0/states/0/transitions/0/to: no state named \"Jum\" in this layer"},
      {R"({"$type": "AnimatorController", "layers": [{"name": "Base", "defaultState": "Run", "states": [{"name": "Idle"}]}]})",
       "at /layers/0/defaultState: no state named \"Run\""},
      {R"({"$type": "AnimatorController", "layers": [{"name": "Base", "states": []}]})",
       "at /layers/0/states: expected at least one state"},
      {R"({"$type": "AnimatorController", "layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "A"}]}]})",
       "at /layers/0/states/1/name: duplicate state \"A\""},
      {R"({"$type": "AnimatorController", "layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "B"}],
          "anyStateTransitions": [{"to": "B"}]}]})",
       "at /layers/0/anyStateTransitions/0: a transition without exit time needs at least one condition"},
      {R"({"$type": "AnimatorController", "parameters": [{"name": "Speed", "type": "float"}],
          "layers": [{"name": "Base", "states": [{"name": "A", "transitions": [
            {"to": "A", "conditions": [{"parameter": "Speed"}]}]}]}]})",
       "at /layers/0/states/0/transitions/0/conditions/0/mode: expected"},
      {R"({"$type": "AnimatorController", "parameters": [{"name": "Go", "type": "trigger"}],
          "layers": [{"name": "Base", "states": [{"name": "A", "transitions": [
            {"to": "A", "conditions": [{"parameter": "Go", "mode": "greater"}]}]}]}]})",
       "conditions/0/mode: a trigger parameter is tested with \"true\" or \"false\""},
      {R"({"$type": "AnimatorController", "layers": [{"name": "Base", "states": [{"name": "A", "transitions": [
            {"to": "A", "conditions": [{"parameter": "Missing"}]}]}]}]})",
       "conditions/0/parameter: no parameter named \"Missing\""},
      {R"({"$type": "AnimatorController", "parameters": [{"name": "Go", "type": "bool"}],
          "layers": [{"name": "Base", "states": [{"name": "A", "speedParameter": "Go"}]}]})",
       "at /layers/0/states/0/speedParameter: expected the name of a float parameter"},
      {R"({"$type": "AnimatorController", "layers": [{"name": "Base", "states": [{"name": "A", "clip": "anim/none.json"}]}]})",
       "cannot read the referenced file \"anim/none.json\""},
      {R"({"$type": "AnimatorController", "layers": [{"name": "Base", "states": [{"name": "A", "lenght": 1}]}]})",
       "unknown field \"lenght\""},
  };
  animtest::Content content;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragment);
    // Writes each case to a numbered file of its own below bad/, so no case reuses the path of an
    // earlier one. The result is empty if the controller loads, and then the search below finds
    // nothing and the case fails.
    const std::string error = content.ControllerError(c.json);
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    // Holds for the missing clip too: that error has to name the controller that refers to the
    // clip as well as the clip file itself.
    EXPECT_NE(error.find("bad/c"), std::string::npos) << "names the file: " << error;
  }
}

// An unknown property name is an error at load, unlike a missing child or component, which only
// gives a warning when the clip is bound. The name can be checked without any objects, while the
// targets depend on the hierarchy the clip is played on.
TEST(AnimationLoading, BadClipStopsTheLoadNamingTheCurve) {
  animtest::Content content;
  // The valid curve comes first, so that index 1 in the message shows that the faulty curve is
  // singled out and not merely the first one. No test component registers a Glow.amount property.
  content.Write("anim/glow.json",
                Clip(1, false, ConstantCurve("", "localPosition.x", 0) + "," + ConstantCurve("", "Glow.amount", 1)));
  // Has no curves at all, so the negative length is the only thing to object to.
  content.Write("anim/neg.json", R"({"$type": "AnimationClip", "length": -1})");
  std::string error;
  EXPECT_EQ(content.db->Load("anim/glow.json", &error), nullptr);
  EXPECT_NE(error.find("anim/glow.json: at /curves/1/property: expected an animated property"), std::string::npos)
      << error;
  EXPECT_NE(error.find("found \"Glow.amount\""), std::string::npos) << error;
  // The same string receives the second error. The text looked for next, "at /length", is not part
  // of the error expected from the first load.
  EXPECT_EQ(content.db->Load("anim/neg.json", &error), nullptr);
  EXPECT_NE(error.find("at /length"), std::string::npos) << error;
}
