// The teaching hints on the shipped scene: the first level's lesson shows "hold now" to a
// player who waits and the release hint to one who holds with the bar in the path; the gauge
// is named at its first drain and the drag shown at the first long hold, once per install.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/CoreController.h"
#include "game/ui/ShippedScene.h"
#include "game/ui/UIHints.h"

namespace {

struct ShippedHints : testsupport::ShippedScene {
  UIHints* hints = nullptr;
  ShippedHints() { hints = engine->scene().Find("GameUI/CoreGame")->GetComponent<UIHints>(); }
  void Press() {
    engine::Input::PushTouch(engine::TouchPhase::Began, 270, 300);
    Frames(1);
    engine::Input::PushTouch(engine::TouchPhase::Stationary, 270, 300);
  }
  void Lift() {
    engine::Input::PushTouch(engine::TouchPhase::Ended, 270, 300);
    Frames(1);
  }
  /// Frames until the banner shows key, at most seconds of them; whether it did.
  bool BannerShows(const std::string& key, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (hints->ShownKey() == key && Shown("CoreGame/HoldHint")) return true;
      Frames(1);
    }
    return false;
  }
  /// The runner's z in the lesson section (the first after the initial one).
  float LessonZ() { return core->CurrentLevel().at(1)->transform().InverseTransformPoint(RunnerAt()).z; }
};

}  // namespace

TEST(HintFlow, TheFirstHoldNamesTheGaugeAndTheFirstLongHoldShowsTheDragOncePerInstall) {
  ShippedHints g;
  ASSERT_NE(g.hints, nullptr);
  g.StartRun();
  g.Press();
  g.Frames(3);
  EXPECT_TRUE(g.Shown("CoreGame/EnergyBar/EnergyHint")) << "the gauge is named as it first drains";
  EXPECT_FALSE(g.Shown("CoreGame/HoldHint")) << "the hold is not long yet";
  EXPECT_TRUE(g.BannerShows("hint_drag", 1.0f));
  g.Lift();
  EXPECT_EQ(engine::Preferences::GetInt(UIHints::kEnergySeenKey), 1);
  EXPECT_EQ(engine::Preferences::GetInt(UIHints::kDragSeenKey), 1);
  g.Seconds(3.2f);
  EXPECT_FALSE(g.Shown("CoreGame/EnergyBar/EnergyHint"));

  // The next run, on the same install: neither comes again.
  g.Lose();
  g.Tap("GameOver/RetryCont/RetryButton");
  g.Seconds(1.0f);
  g.StartRun();
  g.Press();
  for (int i = 0; i < 90; ++i) {
    g.Frames(1);
    ASSERT_FALSE(g.Shown("CoreGame/EnergyBar/EnergyHint"));
    ASSERT_NE(g.hints->ShownKey(), "hint_drag");
  }
  g.Lift();
}

TEST(HintFlow, TheLessonSaysHoldNowToAWaitingPlayerAndReleaseToOneHoldingWithTheBarInThePath) {
  {
    ShippedHints waits;
    waits.StartRun();
    ASSERT_TRUE(waits.BannerShows("hint_hold_now", 6.0f));
    EXPECT_GT(waits.LessonZ(), 8.0f) << "after the bar was woken";
    EXPECT_FALSE(TimeRatio::currentRatio() < 1.0f);
    // Holding now keeps the bar out of the path: the hint goes once its moment has passed.
    waits.Press();
    waits.Seconds(1.1f);
    EXPECT_NE(waits.hints->ShownKey(), "hint_hold_now");
    waits.Lift();
  }
  {
    ShippedHints holds;
    holds.StartRun();
    for (int i = 0; i < 600 && holds.LessonZ() < 7.2f; ++i) holds.Frames(1);
    holds.Press();  // early and long: the bar wakes slowed and stays in the path
    EXPECT_TRUE(holds.BannerShows("hint_release_clear", 1.5f));
    holds.Lift();
  }
}
