// Cross-fades and layers: linear blends between two states, one-sided properties, fades cut
// short by any-state transitions, and layer weights.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/core/Engine.h"

using namespace engine;
using animtest::Clip;
using animtest::ConstantCurve;
using animtest::LinearCurve;

namespace {

// Go leads only from A to B, while Death can lead to D from anywhere. Both fades last 1 s, so the
// seconds passed to Update after a fade has begun are also its blend fraction. A test that loads
// this must first write all three clips, including those it never plays.
const char* kFadeController = R"({"$type": "AnimatorController",
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Death", "type": "trigger"}],
  "layers": [{"name": "Base", "states": [
    {"name": "A", "clip": "clips/a.json", "transitions": [{"to": "B", "conditions": [{"parameter": "Go"}], "duration": 1}]},
    {"name": "B", "clip": "clips/b.json"},
    {"name": "D", "clip": "clips/d.json"}],
    "anyStateTransitions": [{"to": "D", "conditions": [{"parameter": "Death"}], "duration": 1}]}]})";

// The clips overlap on purpose: A, B and D all animate x, only A animates scale.y, and only B
// animates z. This shows how a fade treats a property that one side lacks.
class CrossFade : public ::testing::Test {
 protected:
  void SetUp() override {
    // A: x at 0, scale.y rising 2 -> 4 over 1 s. B: x at 10, z at 4. D: x at 20.
    content.Write(
        "clips/a.json",
        Clip(1, false, ConstantCurve("", "localPosition.x", 0) + "," + LinearCurve("", "localScale.y", 2, 4, 1)));
    content.Write(
        "clips/b.json",
        Clip(1, false, ConstantCurve("", "localPosition.x", 10) + "," + ConstantCurve("", "localPosition.z", 4)));
    content.Write("clips/d.json", Clip(1, false, ConstantCurve("", "localPosition.x", 20)));
    GameObject& go = engine.scene().CreateGameObject("body");
    // No clip has touched z when a fade to B begins, so this value is what z is blended from.
    go.transform().SetLocalPosition({0, 0, -4});
    animator = &go.AddComponent<Animator>();
    animator->controller = content.Controller(kFadeController);
    t = &go.transform();
  }

  animtest::Content content;
  Engine engine;
  Animator* animator = nullptr;
  Transform* t = nullptr;
};

}  // namespace

TEST_F(CrossFade, HalfwayBlendsBothStatesLinearly) {
  animator->Update(0);  // A writes its first pose: x 0, scale.y 2
  animator->SetTrigger("Go");
  // A step of no time takes the transition and leaves the fade at its very start, so that the next
  // 0.5 s is exactly half of it.
  animator->Update(0);
  EXPECT_TRUE(animator->IsInTransition());
  animator->Update(0.5f);
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_TRUE(animator->GetCurrentState().IsName("A"));
  EXPECT_TRUE(animator->GetNextState().IsName("B"));
  // x is animated by both sides: halfway between 0 and 10. For z, halfway from -4 to 4 is 0.
  EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-4f);
  EXPECT_NEAR(t->localPosition().z, 0.0f, 1e-4f) << "B alone animates z: from its -4 at the start toward 4";
  // A alone animates scale.y (3 at 0.5 s); it fades toward its 2 from the start of the fade.
  EXPECT_NEAR(t->localScale().y, 2.5f, 1e-4f);
}

TEST_F(CrossFade, EndsInTheTargetWithTheSourceOnlyPropertySettled) {
  animator->Update(0);
  animator->SetTrigger("Go");
  animator->Update(0);
  animator->Update(0.5f);
  animator->Update(0.5f);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_TRUE(animator->GetCurrentState().IsName("B"));
  // A hash of 0 is what the next state reports when no fade is running.
  EXPECT_EQ(animator->GetNextState().nameHash, 0);
  EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 1.0f, 1e-5f) << "B played during the fade";
  EXPECT_NEAR(t->localPosition().x, 10.0f, 1e-4f);
  EXPECT_NEAR(t->localPosition().z, 4.0f, 1e-4f);
  // Settles at the 2 it had when the fade began, not at the 4 that A's own curve reaches after 1
  // s.
  EXPECT_NEAR(t->localScale().y, 2.0f, 1e-4f);
}

TEST_F(CrossFade, AnyStateInterruptsFromThePoseReachedSoFar) {
  animator->Update(0);
  animator->SetTrigger("Go");
  animator->Update(0);
  animator->Update(0.5f);  // x = 5
  // Fired halfway through the fade from A to B. The mixed pose of that moment, x = 5 and z = 0,
  // becomes the source of the new fade, so nothing jumps when it starts.
  animator->SetTrigger("Death");
  animator->Update(0);
  EXPECT_TRUE(animator->GetNextState().IsName("D"));
  EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-4f);
  animator->Update(0.5f);
  // Halfway from the held 5 to D's 20 is 12.5.
  EXPECT_NEAR(t->localPosition().x, 12.5f, 1e-4f);
  EXPECT_NEAR(t->localPosition().z, 0.0f, 1e-4f) << "the pose held still: D does not animate z";
  animator->Update(0.5f);
  EXPECT_TRUE(animator->GetCurrentState().IsName("D"));
  EXPECT_NEAR(t->localPosition().x, 20.0f, 1e-4f);
}

TEST_F(CrossFade, OnlyAnyStateTransitionsCutItShort) {
  animator->Update(0);
  animator->SetTrigger("Go");
  animator->Update(0);
  animator->Update(0.25f);
  animator->SetTrigger("Go");  // A's own transition: waits for the fade to end
  animator->Update(0.25f);
  // Two steps of 0.25 s add up to half of the original fade, so the second Go did not restart it.
  EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-4f);
  // The trigger is still set: it is used up by a transition that is taken, not by being looked at
  // during a fade.
  EXPECT_TRUE(animator->GetBool("Go"));
}

// Layers apply in order, and a later one mixes its value over the result so far by its weight: x =
// 10 + (20 - 10) * 0.25 = 12.5. Top has no curve for y, so Base's 3 stays untouched.
TEST(AnimatorLayers, LaterLayerOverridesWhatItAnimatesByItsWeight) {
  animtest::Content content;
  content.Write(
      "clips/base.json",
      Clip(1, true, ConstantCurve("", "localPosition.x", 10) + "," + ConstantCurve("", "localPosition.y", 3)));
  content.Write("clips/top.json", Clip(1, true, ConstantCurve("", "localPosition.x", 20)));
  Engine engine;
  Animator& a = engine.scene().CreateGameObject("body").AddComponent<Animator>();
  a.controller = content.Controller(R"({"$type": "AnimatorController", "layers": [
    {"name": "Base", "states": [{"name": "Move", "clip": "clips/base.json"}]},
    {"name": "Top", "weight": 0.25, "states": [{"name": "Lean", "clip": "clips/top.json"}]}]})");
  a.Update(0.1f);
  EXPECT_EQ(a.layerCount(), 2);
  EXPECT_TRUE(a.GetCurrentState(1).IsName("Lean"));
  EXPECT_NEAR(a.transform().localPosition().x, 12.5f, 1e-4f);
  EXPECT_NEAR(a.transform().localPosition().y, 3.0f, 1e-4f);
}

TEST(CrossFadeRotation, QuaternionCurvesBlendAlongTheShortestArc) {
  // A holds no turn, B a turn of 170 degrees about y, both as quaternion curves; a quarter of
  // the way through the fade the bone has turned a quarter of the arc (a per-component blend
  // would stand near 36 degrees).
  animtest::Content content;
  const Quat b = Quat::AngleAxis(170, Vec3::Up());
  // Writes a rotation as four separate constant curves, one for each component. The numbers pass
  // through std::to_string, which keeps six decimals, so the checks below allow a small tolerance.
  auto rotation = [](Quat q) {
    return ConstantCurve("Bone", "localRotation.x", q.x) + "," + ConstantCurve("Bone", "localRotation.y", q.y) + "," +
           ConstantCurve("Bone", "localRotation.z", q.z) + "," + ConstantCurve("Bone", "localRotation.w", q.w);
  };
  content.Write("clips/a.json", Clip(1, true, rotation(Quat::Identity())));
  content.Write("clips/b.json", Clip(1, true, rotation(b)));
  // D is never played here, but the controller refers to this file and would not load without it.
  content.Write("clips/d.json", Clip(1, true, rotation(Quat::Identity())));
  Engine engine;
  GameObject& go = engine.scene().CreateGameObject("model");
  Transform& bone = engine.scene().CreateGameObject("Bone", &go.transform()).transform();
  auto& animator = go.AddComponent<Animator>();
  animator.controller = content.Controller(kFadeController);
  animator.Update(0);
  EXPECT_NEAR(Quat::Angle(bone.localRotation(), Quat::Identity()), 0, 0.01f);
  animator.SetTrigger("Go");
  animator.Update(0);
  // A quarter of the 1 s fade, so the expected turn is 170 / 4 = 42.5 degrees.
  animator.Update(0.25f);
  ASSERT_TRUE(animator.IsInTransition());
  const Quat q = bone.localRotation();
  // Mixing the components without normalizing would give a squared length of about 0.66 here.
  EXPECT_NEAR(Quat::Dot(q, q), 1, 1e-4f) << "a rotation, not a shrunken blend";
  EXPECT_NEAR(Quat::Angle(q, Quat::AngleAxis(42.5f, Vec3::Up())), 0, 0.05f);
  // Brings the fade to 1.1 s, past its end, so rounding cannot leave it just short. Overshooting
  // does no harm, since B holds one pose.
  animator.Update(0.85f);
  EXPECT_NEAR(Quat::Angle(bone.localRotation(), b), 0, 0.05f) << "the fade ends on B's pose";
}
