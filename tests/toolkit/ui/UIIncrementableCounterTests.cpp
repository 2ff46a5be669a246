// Counters: counting to a new value over time on the real clock, whatever the game's time
// scale; formats plain and localized; the "Increment" and "Decrement" triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/ui/TextWrapper.h"
#include "toolkit/ui/UIIncrementableCounter.h"

using engine::GameObject;
using TAMRIK::PellorToolkit::UI::UIIncrementableCounter;
namespace loc = TAMRIK::PellorToolkit::Localization;

namespace {

class Counter : public ::testing::Test {
 protected:
  // The counter writes through the TextWrapper, and the tests read the outcome from the Text on
  // the same object. Both are in place before the first step.
  Counter() {
    engine::RegisterEngineTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    go.AddComponent<engine::RectTransform>();
    label = &go.AddComponent<engine::Text>();
    counter = &go.AddComponent<UIIncrementableCounter>();
    counter->text = &go.AddComponent<TextWrapper>();
    engine.Step(0.25f);  // first frames done; steps that are exact in binary keep counts exact
  }

  // Declared ahead of go, whose initializer needs the engine's scene.
  engine::Engine engine;
  GameObject& go = engine.scene().CreateGameObject("counter");
  engine::Text* label = nullptr;
  UIIncrementableCounter* counter = nullptr;
};

}  // namespace

TEST_F(Counter, CountsLinearlyAfterTheDelayOnTheUnscaledClock) {
  counter->delay = 0.25f;
  counter->incDuration = 1.0f;
  // Init shows its value at once, without a delay or a count, and so gives the count below a known
  // start.
  counter->Init(100);
  EXPECT_EQ(label->text(), "100");
  engine::Time::SetTimeScale(0);  // a paused game does not stop the count
  counter->SetTargetValue(200);
  // 0.125 s is half of the delay.
  engine.Step(0.125f);
  EXPECT_EQ(counter->currentValue(), 100) << "still waiting for the delay";
  // Of the 0.75 s gone by, 0.25 s was the delay, leaving 0.5 s of a 1 s count: 100 + 0.5 * (200 -
  // 100) = 150.
  engine.Step(0.625f);  // 0.75 s: half-way through the count
  EXPECT_EQ(counter->currentValue(), 150);
  EXPECT_EQ(label->text(), "150");
  // The total is now 1.25 s, the delay plus the whole duration, so the count must stand on its
  // target.
  engine.Step(0.5f);
  EXPECT_EQ(counter->currentValue(), 200);
  EXPECT_EQ(label->text(), "200");
}

TEST_F(Counter, ANewTargetDuringACountRestartsFromTheValueShown) {
  counter->incDuration = 1.0f;
  counter->Init(0);
  counter->SetTargetValue(100);
  engine.Step(0.5f);
  ASSERT_EQ(counter->currentValue(), 50);
  // The new count runs from 50 to 0 over a full second, so half a second later it shows 25.
  // Starting from the old target of 100 would give 50 there.
  counter->SetTargetValue(0);
  engine.Step(0.5f);
  EXPECT_EQ(counter->currentValue(), 25);
  engine.Step(0.5f);
  EXPECT_EQ(counter->currentValue(), 0);
}

TEST_F(Counter, ZeroDurationJumpsOnceTheDelayHasPassed) {
  counter->delay = 0.25f;
  counter->incDuration = 0;
  counter->SetTargetValue(42);
  // A duration of zero does not cancel the delay: 0.125 s is too early, and the next step brings
  // the time to 0.375 s, past 0.25 s.
  engine.Step(0.125f);
  EXPECT_EQ(counter->currentValue(), 0);
  engine.Step(0.25f);
  EXPECT_EQ(counter->currentValue(), 42);
}

TEST_F(Counter, TheSameTargetDoesNotRestartTheCount) {
  counter->incDuration = 1.0f;
  counter->SetTargetValue(100);
  engine.Step(0.5f);
  // A restart here would run from 50 to 100 over another second and show 75 after the next step.
  // Reaching 100 proves that the first count went on.
  counter->SetTargetValue(100);
  engine.Step(0.5f);
  EXPECT_EQ(counter->currentValue(), 100);
}

TEST_F(Counter, HugeCountsStayBetweenTheirEndsAndFinishExact) {
  // Doubles just below 2^63 are 1024 apart, so neither end can be held exactly in one, and the
  // largest value rounds up to 2^63, which no longer fits the integer. That is why the middle is
  // checked against its bounds and the end for equality.
  const std::int64_t big = std::numeric_limits<std::int64_t>::max();
  counter->incDuration = 1.0f;
  counter->Init(big - 5);
  counter->SetTargetValue(big);
  engine.Step(0.5f);
  EXPECT_GE(counter->currentValue(), big - 5);
  EXPECT_LE(counter->currentValue(), big);
  // Goes past the 1 s duration to 1.1 s, so the count has finished and must not overshoot.
  engine.Step(0.6f);
  EXPECT_EQ(counter->currentValue(), big);
  EXPECT_EQ(label->text(), std::to_string(big));
}

TEST_F(Counter, FormatsThePlainNumberOrTheFormat) {
  struct Case {
    const char* format;
    std::int64_t value;
    const char* expected;
  };
  const Case cases[] = {
      {"", -12, "-12"},
      {"", 0, "0"},
      {"{0} coins", 7, "7 coins"},
      {"x{0}", 3, "x3"},
      {"{1} broken", 3, "{1} broken"},  // a broken format shows as written
  };
  for (const Case& c : cases) {
    counter->strFormat = c.format;
    // Init writes the label even when the value stays the same: the last two cases both use 3, and
    // the second still shows its new format.
    counter->Init(c.value);
    EXPECT_EQ(label->text(), c.expected) << c.format;
  }
}

TEST_F(Counter, ALocalizedFormatIsLookedUpAtEveryWrite) {
  loc::LocaleDef english;
  english.language = loc::SystemLanguage::English;
  english.keys = loc::KeysDic{{"level", "Level {0}"}};
  loc::LocaleDef french;
  french.language = loc::SystemLanguage::French;
  french.keys = loc::KeysDic{{"level", "Niveau {0}"}};
  loc::LocalesList list;
  list.locales = {&english, &french};
  GameObject& managerObject = engine.scene().CreateGameObject("localization");
  // Inactive until localesList is set, so the manager does not start without its languages.
  managerObject.SetActive(false);
  auto& manager = managerObject.AddComponent<loc::LocalizationManager>();
  manager.localesList = &list;
  managerObject.SetActive(true);
  manager.SetLanguage(loc::SystemLanguage::English);

  // With localized on, strFormat is a key to look up and no longer the format itself.
  counter->localized = true;
  counter->strFormat = "level";
  counter->Init(3);
  EXPECT_EQ(label->text(), "Level 3");
  manager.SetLanguage(loc::SystemLanguage::French);
  EXPECT_EQ(label->text(), "Level 3") << "counters do not follow the change by themselves";
  // The label is written again here, and this write finds the French format.
  counter->Init(4);
  EXPECT_EQ(label->text(), "Niveau 4");
  counter->strFormat = "missing";
  counter->Init(5);
  // A key that no language has shows between # marks, and the value 5 is left out.
  EXPECT_EQ(label->text(), "#missing#");
}

TEST_F(Counter, RisingAndFallingTargetsSetTheirTriggersButInitNever) {
  engine::AssetDatabase assets("assets");
  std::string error;
  auto* controller = assets.Load<engine::AnimatorController>("anim/ui/Counter.json", &error);
  ASSERT_NE(controller, nullptr) << error;
  auto& animator = go.AddComponent<engine::Animator>();
  animator.controller = controller;
  counter->animator = &animator;

  // The value goes up from 0 to 10, yet no trigger is set: Init places a value and does not
  // announce a change.
  counter->Init(10);
  EXPECT_FALSE(animator.GetBool("Increment"));
  EXPECT_FALSE(animator.GetBool("Decrement"));
  counter->SetTargetValue(20);
  EXPECT_TRUE(animator.GetBool("Increment"));
  EXPECT_FALSE(animator.GetBool("Decrement"));
  // No step has run since the rise, so nothing has used up the Increment trigger. Setting
  // Decrement must also clear it, or both would be pending at once.
  counter->SetTargetValue(5);
  EXPECT_FALSE(animator.GetBool("Increment"));
  EXPECT_TRUE(animator.GetBool("Decrement"));
  // Cleared by hand, so that a trigger set by the repeated target would be seen.
  animator.ResetTrigger("Decrement");
  counter->SetTargetValue(5);
  EXPECT_FALSE(animator.GetBool("Decrement")) << "the same target sets nothing";
  // With flashes off (a calm screen) the count goes on without a trigger.
  UIIncrementableCounter::SetFlashesEnabled(false);
  counter->SetTargetValue(50);
  EXPECT_FALSE(animator.GetBool("Increment"));
  EXPECT_EQ(counter->targetValue(), 50);
  // The switch is static and shared by all counters, so it is turned back on for the tests that
  // run after this one.
  UIIncrementableCounter::SetFlashesEnabled(true);
}

TEST_F(Counter, TheShippedCounterClipsTintTheLabelAndEndOnItsOwnColour) {
  engine::AssetDatabase assets("assets");
  std::string error;
  auto* controller = assets.Load<engine::AnimatorController>("anim/ui/Counter.json", &error);
  ASSERT_NE(controller, nullptr) << error;
  auto& animator = go.AddComponent<engine::Animator>();
  animator.controller = controller;
  counter->animator = &animator;
  // The lowest tint of each channel over 0.4 s of frames after a change, and where it ends.
  auto play = [&](std::int64_t target, float& minRed, float& minGreen) {
    counter->SetTargetValue(target);
    // 1 is a tint that changes nothing, so a channel the clip leaves alone keeps a minimum of 1.
    minRed = minGreen = 1;
    for (int i = 0; i < 20; ++i) {
      // Advances the animator directly, 20 times 0.02 s, without stepping the engine.
      animator.Update(0.02f);
      minRed = std::min(minRed, label->transitionTint.r);
      minGreen = std::min(minGreen, label->transitionTint.g);
    }
  };
  float minRed = 1;
  float minGreen = 1;
  // From 0 to 1 is a rise. A green flash lowers red and leaves green at 1, so the minimum of red
  // tells that the right clip played.
  play(1, minRed, minGreen);
  EXPECT_LT(minRed, 0.6f) << "a rise flashes green";
  EXPECT_FLOAT_EQ(minGreen, 1);
  EXPECT_FLOAT_EQ(label->transitionTint.r, 1) << "and ends on the label's own colour";
  // Falls from 1, the target of the play before. Now green is the channel that dips while red
  // stays at 1.
  play(0, minRed, minGreen);
  EXPECT_LT(minGreen, 0.6f) << "a fall flashes red";
  EXPECT_FLOAT_EQ(minRed, 1);
  // All three channels must return to 1, or the label would keep a trace of the flash.
  EXPECT_FLOAT_EQ(label->transitionTint.r, 1);
  EXPECT_FLOAT_EQ(label->transitionTint.g, 1);
  EXPECT_FLOAT_EQ(label->transitionTint.b, 1);
  EXPECT_EQ(label->color, engine::Color::White()) << "the label's own colour is never animated";
}
