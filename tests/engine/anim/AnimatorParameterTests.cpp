// Animator parameters: kinds and defaults, access by name and by hash, triggers, and the
// one-time warning for names the controller does not have.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/core/Engine.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// These tests drive an Animator through its public calls and compare what the getters return with
// this shared controller, which has one parameter of each kind. Each parameter test creates an
// engine and a game object and adds the component. Where a controller is used, it must be assigned
// before any name can be found. The warning tests also open a log capture before the engine, then
// count messages by exact text.
const char* kRunnerController = R"({
  "$type": "AnimatorController",
  "parameters": [
    {"name": "Freeze", "type": "bool", "defaultValue": true},
    {"name": "RunningSpeed", "type": "float", "defaultValue": 1.5},
    {"name": "Lives", "type": "int", "defaultValue": 3},
    {"name": "Death", "type": "trigger"}
  ],
  "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]
})";

}  // namespace

// The unsigned reference values have the top bit set, so the casts turn them into negative ints,
// the type in which hashes are passed to the setters and getters.
TEST(AnimatorHash, IsFnv1aSoHashesStayTheSameAcrossBuilds) {
  // Reference values of 32-bit FNV-1a.
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xE40C292Cu));
  EXPECT_EQ(Animator::StringToHash("foobar"), static_cast<int>(0xBF9CF968u));
  EXPECT_NE(Animator::StringToHash("Show"), Animator::StringToHash("Hide"));
}

TEST(AnimatorParameters, StartAtTheControllerDefaultsBeforeTheFirstStep) {
  animtest::Content content;
  Engine engine;
  Animator& a = engine.scene().CreateGameObject("runner").AddComponent<Animator>();
  a.controller = content.Controller(kRunnerController);

  // These reads come before any Update, so the defaults have to be there from the assignment on.
  // The checks after Update show that a step does not reset or alter them.
  EXPECT_TRUE(a.GetBool("Freeze"));
  EXPECT_FLOAT_EQ(a.GetFloat("RunningSpeed"), 1.5f);
  EXPECT_EQ(a.GetInteger("Lives"), 3);
  EXPECT_FALSE(a.GetBool("Death"));
  a.Update(0.1f);
  EXPECT_TRUE(a.GetBool("Freeze"));
  EXPECT_EQ(a.GetInteger("Lives"), 3);
}

TEST(AnimatorParameters, NameAndHashReachTheSameValue) {
  animtest::Content content;
  Engine engine;
  Animator& a = engine.scene().CreateGameObject("runner").AddComponent<Animator>();
  a.controller = content.Controller(kRunnerController);
  const int freeze = Animator::StringToHash("Freeze");
  const int speed = Animator::StringToHash("RunningSpeed");
  const int lives = Animator::StringToHash("Lives");
  const int death = Animator::StringToHash("Death");

  // Writes and reads cross over on purpose: what is set by hash is read by name and the reverse,
  // so two separate stores could not pass.
  a.SetBool(freeze, false);
  a.SetFloat("RunningSpeed", 0.25f);
  a.SetInteger(lives, 7);
  a.SetTrigger("Death");
  EXPECT_FALSE(a.GetBool("Freeze"));
  EXPECT_FLOAT_EQ(a.GetFloat(speed), 0.25f);
  EXPECT_EQ(a.GetInteger("Lives"), 7);
  EXPECT_TRUE(a.GetBool(death)) << "a trigger reads as true while set";
  a.ResetTrigger(death);
  EXPECT_FALSE(a.GetBool("Death"));
}

TEST(AnimatorParameters, ListedInTheControllerOrderWithTheirHashes) {
  animtest::Content content;
  Engine engine;
  Animator& a = engine.scene().CreateGameObject("runner").AddComponent<Animator>();
  // With no controller assigned the list is empty; it then follows the controller's JSON order, so
  // index 3 is the trigger.
  EXPECT_TRUE(a.parameters().empty());
  a.controller = content.Controller(kRunnerController);
  ASSERT_EQ(a.parameters().size(), 4u);
  EXPECT_EQ(a.parameters()[0].name, "Freeze");
  EXPECT_EQ(a.parameters()[3].name, "Death");
  EXPECT_EQ(a.parameters()[3].kind, AnimatorParameterKind::Trigger);
  EXPECT_EQ(a.parameters()[1].nameHash, Animator::StringToHash("RunningSpeed"));
}

TEST(AnimatorParameters, UnknownNameWarnsOncePerNameAndChangesNothing) {
  testsupport::LogCapture log;
  animtest::Content content;
  Engine engine;
  Animator& a = engine.scene().CreateGameObject("runner").AddComponent<Animator>();
  a.controller = content.Controller(kRunnerController);

  a.SetFloat("RunningSpede", 4.0f);
  a.SetFloat("RunningSpede", 5.0f);
  // Reading an unknown float gives 0. It is the third use of this misspelt name and still adds no
  // second warning.
  EXPECT_EQ(a.GetFloat("RunningSpede"), 0.0f);
  a.SetTrigger("Deth");
  a.SetBool(Animator::StringToHash("Frezee"), true);

  EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on \"runner\": no parameter named \"RunningSpede\""), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on \"runner\": no parameter named \"Deth\""), 1);
  EXPECT_TRUE(log.Contains("no parameter with hash " + std::to_string(Animator::StringToHash("Frezee"))));
  // Five bad calls give three warnings: one for the name used three times, one for the misspelt
  // trigger and one for the hash, which can only be reported as a number.
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 3);
  EXPECT_FLOAT_EQ(a.GetFloat("RunningSpeed"), 1.5f);
  EXPECT_FALSE(a.GetBool("Death"));
}

TEST(AnimatorParameters, WrongKindWarnsAndChangesNothing) {
  testsupport::LogCapture log;
  animtest::Content content;
  Engine engine;
  Animator& a = engine.scene().CreateGameObject("runner").AddComponent<Animator>();
  a.controller = content.Controller(kRunnerController);

  // Each value differs from the stored default, so a write that slipped through with a conversion
  // would show in the getters below.
  a.SetFloat("Freeze", 0.0f);
  a.SetInteger("RunningSpeed", 2);
  a.SetBool("Death", true);  // a trigger is fired with SetTrigger, not set like a bool
  EXPECT_TRUE(a.GetBool("Freeze"));
  EXPECT_FLOAT_EQ(a.GetFloat("RunningSpeed"), 1.5f);
  EXPECT_FALSE(a.GetBool("Death"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on \"runner\": parameter \"Freeze\" is a bool, not a float"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on \"runner\": parameter \"RunningSpeed\" is a float, not an int"),
            1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on \"runner\": parameter \"Death\" is a trigger, not a bool"), 1);
}

TEST(AnimatorParameters, WithoutControllerEveryCallIsHarmless) {
  testsupport::LogCapture log;
  Engine engine;
  Animator& a = engine.scene().CreateGameObject("menu").AddComponent<Animator>();
  a.SetTrigger("Show");
  a.Update(0.1f);
  a.Play("Shown");
  EXPECT_FALSE(a.GetBool("Show"));
  EXPECT_EQ(a.GetCurrentState().nameHash, 0);
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_EQ(a.layerCount(), 0);
  // SetTrigger, Play and GetBool each pass a name, and "Show" is passed twice. One warning per
  // distinct name gives two.
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
}
