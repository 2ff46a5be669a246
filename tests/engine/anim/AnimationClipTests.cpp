// Clips writing their properties: transform channels and active flags found by child path,
// looping and clamped times, component fields registered by name, and missing targets.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationProperties.h"
#include "engine/core/Engine.h"
#include "support/LogCapture.h"

using namespace engine;
using animtest::Clip;
using animtest::ConstantCurve;
using animtest::LinearCurve;

namespace {

// The arm is shown for the first half of the clip and hidden for the second.
const std::string kArmCurve = R"({"path": "Body/Arm", "property": "active", "curve": {"keys": [
  {"time": 0, "value": 1}, {"time": 0.5, "value": 1}, {"time": 0.5, "value": 0}, {"time": 1, "value": 0}]}})";

// Builds a 1 s clip with one curve for each kind of target. Body's y runs from 0 to 2, so y is
// twice the clip time. The arm's flag drops at 0.5 s. The root gets two constants, addressed by
// the empty path. The curves are joined by hand with commas, because Clip pastes the text into a
// JSON array as it is.
std::string PoseClip(bool loop) {
  return Clip(1, loop,
              LinearCurve("Body", "localPosition.y", 0, 2, 1) + "," + kArmCurve + "," +
                  ConstantCurve("", "localEulerAngles.z", 30) + "," + ConstantCurve("", "localScale.x", 2));
}

// Object tree that the clip paths are resolved against: "Body/Arm" is looked up from the root by
// child name, so renaming an object here breaks the binding. The pointers do not own anything. The
// objects live in the engine's scene, so a Rig must not be used after its Engine is gone.
struct Rig {
  explicit Rig(Engine& engine) {
    root = &engine.scene().CreateGameObject("rig");
    body = &engine.scene().CreateGameObject("Body", &root->transform());
    arm = &engine.scene().CreateGameObject("Arm", &body->transform());
  }
  GameObject* root;
  GameObject* body;
  GameObject* arm;
};

// A component of the test itself. Clips can address its alpha only after a test has passed it to
// AnimationProperties::RegisterFloat.
struct Fader : Component {
  float alpha = 1;
};

}  // namespace

TEST(AnimationClip, SamplingWritesTransformsAndActiveFlagsAtLoopedOrClampedTimes) {
  struct Case {
    bool loop;
    float time;
    float y;
    bool armActive;
  };
  // Times outside 0 to 1 tell the two modes apart. Without looping, 1.5 is clamped to 1 (y = 2)
  // and -1 to 0 (y = 0). With looping, 1.25 wraps to 0.25 (y = 0.5), and -0.25 wraps to 0.75
  // rather than to 0.25, which gives y = 1.5 and a hidden arm.
  const Case cases[] = {
      {false, 0.25f, 0.5f, true}, {false, 0.75f, 1.5f, false}, {false, 1.5f, 2.0f, false},  {false, -1.0f, 0.0f, true},
      {true, 1.25f, 0.5f, true},  {true, 1.75f, 1.5f, false},  {true, -0.25f, 1.5f, false},
  };
  animtest::Content content;
  content.Write("clips/once.json", PoseClip(false));
  content.Write("clips/loop.json", PoseClip(true));
  Engine engine;
  // One rig serves all the cases, so each sample has to overwrite what the case before left
  // behind. The case at -1, for example, must show the arm again after the case at 1.5 hid it.
  Rig rig(engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.loop ? "loop" : "once") + " at " + std::to_string(c.time));
    std::string error;
    const AnimationClip* clip = content.db->Load<AnimationClip>(c.loop ? "clips/loop.json" : "clips/once.json", &error);
    ASSERT_NE(clip, nullptr) << error;
    clip->SampleAnimation(*rig.root, c.time);
    EXPECT_NEAR(rig.body->transform().localPosition().y, c.y, 1e-4f);
    EXPECT_EQ(rig.arm->activeSelf(), c.armActive);
    EXPECT_NEAR(rig.root->transform().localEulerAngles().z, 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rig.root->transform().localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(rig.root->transform().localScale().y, 1.0f) << "channels a clip does not animate are kept";
  }
}

// The JSON is written out here because the Clip helper always writes a length and a loop flag.
// With both left out, the length comes from the last key at 0.75 s and looping is off.
TEST(AnimationClip, LengthDefaultsToTheLastKey) {
  animtest::Content content;
  content.Write("clips/short.json",
                R"({"$type": "AnimationClip", "curves": [)" + LinearCurve("", "localPosition.x", 0, 1, 0.75f) + "]}");
  const AnimationClip* clip = content.db->Load<AnimationClip>("clips/short.json");
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->length, 0.75f);
  EXPECT_FALSE(clip->loop);
}

TEST(AnimationClip, AnimatorPlaysAClipOnItsChildrenOverTime) {
  animtest::Content content;
  content.Write("clips/loop.json", PoseClip(true));
  Engine engine;
  Rig rig(engine);
  Animator& a = rig.root->AddComponent<Animator>();
  a.controller = content.Controller(R"({"$type": "AnimatorController",
    "layers": [{"name": "Base", "states": [{"name": "Wave", "clip": "clips/loop.json"}]}]})");
  // The first update enters the default state and also counts its time, so the pose is already the
  // one at 0.25 s.
  a.Update(0.25f);
  EXPECT_NEAR(rig.body->transform().localPosition().y, 0.5f, 1e-4f);
  EXPECT_TRUE(rig.arm->activeSelf());
  a.Update(0.5f);
  EXPECT_NEAR(rig.body->transform().localPosition().y, 1.5f, 1e-4f);
  EXPECT_FALSE(rig.arm->activeSelf());
  a.Update(0.5f);  // 1.25: second loop
  EXPECT_NEAR(rig.body->transform().localPosition().y, 0.5f, 1e-4f);
  EXPECT_TRUE(rig.arm->activeSelf());
  // The state's normalized time keeps counting across loops: it reads 1.25 while the pose is taken
  // at 0.25.
  EXPECT_NEAR(a.GetCurrentState().normalizedTime, 1.25f, 1e-5f);
}

TEST(AnimationClip, SingleEulerAxisTurnsPastNinetyWithoutFlipping) {
  // Past 90 degrees about x, decomposing the rotation gives (180 - x, 180, 180); an animator
  // that rebuilt the other axes from it would turn the object the wrong way.
  animtest::Content content;
  content.Write("clips/flip.json", Clip(1, false, LinearCurve("", "localEulerAngles.x", 0, 180, 1)));
  Engine engine;
  Animator& a = engine.scene().CreateGameObject("lid").AddComponent<Animator>();
  a.controller = content.Controller(R"({"$type": "AnimatorController",
    "layers": [{"name": "Base", "states": [{"name": "Open", "clip": "clips/flip.json"}]}]})");
  // Seven steps reach 0.7 s, which is 0.7 * 180 = 126 degrees. Small steps matter: those past 90
  // degrees start from a rotation the animator itself wrote. The check compares rotations, since
  // different Euler triples can describe the same one.
  for (int i = 0; i < 7; ++i) a.Update(0.1f);
  EXPECT_LT(Quat::Angle(a.transform().localRotation(), Quat::Euler(126, 0, 0)), 0.05f);
}

TEST(AnimationClip, RegisteredComponentFieldIsAnimatedByName) {
  // Has to come before the clip is loaded: loading rejects a curve whose property name is not
  // known.
  AnimationProperties::RegisterFloat<Fader>(
      "Fader", "alpha", [](const Fader& f) { return f.alpha; }, [](Fader& f, float v) { f.alpha = v; });
  animtest::Content content;
  content.Write("clips/fade.json", Clip(0.5f, false, LinearCurve("Panel", "Fader.alpha", 1, 0, 0.5f)));
  Engine engine;
  GameObject& menu = engine.scene().CreateGameObject("menu");
  Fader& fader = engine.scene().CreateGameObject("Panel", &menu.transform()).AddComponent<Fader>();
  Animator& a = menu.AddComponent<Animator>();
  a.controller = content.Controller(R"({"$type": "AnimatorController",
    "layers": [{"name": "Base", "states": [{"name": "Hide", "clip": "clips/fade.json"}]}]})");
  a.Update(0.25f);
  EXPECT_NEAR(fader.alpha, 0.5f, 1e-4f);
  // The total is now 1.25 s, well past the clip's 0.5 s.
  a.Update(1.0f);
  EXPECT_NEAR(fader.alpha, 0.0f, 1e-4f) << "a clip that does not loop holds its last value";
}

TEST(AnimationClip, MissingTargetsWarnAtBindingAndTheRestStillPlays) {
  // Registered here as well, so that this test does not depend on another one having run first.
  AnimationProperties::RegisterFloat<Fader>(
      "Fader", "alpha", [](const Fader& f) { return f.alpha; }, [](Fader& f, float v) { f.alpha = v; });
  testsupport::LogCapture log;
  animtest::Content content;
  // The first curve names a child the rig lacks, and the second a component the root lacks. Only
  // the third has a target.
  content.Write("clips/partial.json",
                Clip(1, false,
                     ConstantCurve("Body/Missing", "localPosition.x", 1) + "," + ConstantCurve("", "Fader.alpha", 0) +
                         "," + ConstantCurve("Body", "localPosition.x", 7)));
  Engine engine;
  Rig rig(engine);
  Animator& a = rig.root->AddComponent<Animator>();
  a.controller = content.Controller(R"({"$type": "AnimatorController",
    "layers": [{"name": "Base", "states": [{"name": "Pose", "clip": "clips/partial.json"}]}]})");
  a.Update(0.1f);
  a.Update(0.1f);
  EXPECT_FLOAT_EQ(rig.body->transform().localPosition().x, 7.0f);
  // Two missing targets and two updates give two warnings, not four: a target is reported once,
  // not at each step.
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("clip \"partial\" animates localPosition.x on \"Body/Missing\""));
  EXPECT_TRUE(log.Contains("clip \"partial\" animates Fader.alpha on \"\""));
}
