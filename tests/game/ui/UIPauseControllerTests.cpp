// The pause of a run on the shipped scene: focus loss and the back key pause it, nothing moves
// while paused, resume counts 3-2-1 on real time with no touch taken, quit returns to the menu.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Text.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/GamePause.h"
#include "game/ui/ShippedScene.h"
#include "game/ui/UIPauseController.h"

using testsupport::ShippedScene;

// Takes a run into a pause by the back key or a loss of focus, then out of it by resuming or
// quitting. The pause is read from the controller's state, from the popup and countdown on screen,
// and from the engine's time scale, which is 0 until the countdown ends or the player quits.
// Frames go on being stepped at scale 0, so Seconds measures real time, while the runner's
// position shows whether the run moves. The touch tests read TimeRatio, which drops below 1 while
// the game sees a held finger.
TEST(PauseFlow, LosingFocusStopsTheRunAndComingBackOffersThePopup) {
  ShippedScene g;
  ASSERT_NE(g.Pause(), nullptr);
  g.StartRun();
  const engine::Vec3 before = g.RunnerAt();
  const float runTime = engine::Time::time();
  g.engine->SetFocus(false);
  // The engine is still stepped without focus, so a run that had not been stopped would move
  // during these 120 frames.
  g.Seconds(2);
  EXPECT_TRUE(g.Pause()->IsPaused());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_EQ(engine::Time::time(), runTime) << "the run's clock stands still";
  EXPECT_EQ(g.RunnerAt().z, before.z) << "the runner stays where it was";
  g.engine->SetFocus(true);
  g.Frames(1);
  EXPECT_TRUE(g.Shown("Pause/Popup"));
  EXPECT_TRUE(g.Shown("CoreGame")) << "the in-game screen stays under the popup";
  EXPECT_EQ(g.core->GameStateMachine.CurrentState(), g.core->GS_STARTED) << "nothing of the run is lost";
}

TEST(PauseFlow, TheBackKeyPausesARunAndDoesNothingOnTheMainMenu) {
  ShippedScene g;
  g.Back();
  EXPECT_FALSE(g.Pause()->IsPaused());
  EXPECT_FALSE(g.Shown("Pause/Popup"));
  EXPECT_TRUE(g.Shown("MainMenu"));
  EXPECT_FALSE(g.Shown("Settings"));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

  g.StartRun();
  g.Back();
  EXPECT_TRUE(g.Pause()->IsPaused());
  EXPECT_TRUE(g.Shown("Pause/Popup")) << "one press opens the popup and does not close it again";
  // The back key on the popup resumes, through the countdown.
  g.Back();
  EXPECT_TRUE(g.Pause()->IsCountingDown());
  // Shown stays true while the popup fades, so checking at once would fail.
  g.Settle();  // its fade, on real time while the game's clock stands
  EXPECT_FALSE(g.Shown("Pause/Popup"));
}

TEST(PauseFlow, ResumeCountsThreeTwoOneOnRealTimeAndTakesNoTouchMeanwhile) {
  ShippedScene g;
  g.StartRun();
  // Focus goes and returns with no frame between; the pause must begin all the same.
  g.engine->SetFocus(false);
  g.engine->SetFocus(true);
  g.Frames(1);
  const engine::Vec3 before = g.RunnerAt();
  g.Tap("Pause/Popup/Panel/ResumeButton");
  EXPECT_TRUE(g.Shown("Pause/Countdown"));
  EXPECT_EQ(g.Countdown(), "3");
  // A finger put down during the countdown and held after it is not the game's.
  engine::Input::PushTouch(engine::TouchPhase::Began, 270, 300);
  g.Frames(1);
  // About 62 frames have passed since the tap on resume, just over one second, so the number has
  // changed once. Another 60 bring it to "1", and the 66 after those pass the three-second mark.
  g.Seconds(1);
  EXPECT_EQ(g.Countdown(), "2");
  g.Seconds(1);
  EXPECT_EQ(g.Countdown(), "1");
  EXPECT_EQ(g.RunnerAt().z, before.z) << "nothing moves before the countdown ends";
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  g.Seconds(1.1f);
  EXPECT_FALSE(g.Pause()->IsPaused());
  EXPECT_FALSE(g.Shown("Pause/Countdown"));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  // Reported as Stationary, not Began, so it is still the same finger.
  engine::Input::PushTouch(engine::TouchPhase::Stationary, 270, 300);
  g.Seconds(0.5f);
  EXPECT_EQ(TimeRatio::currentRatio(), 1.0f) << "the held finger began during the countdown";
  EXPECT_NE(g.RunnerAt().z, before.z) << "the run goes on";
  engine::Input::PushTouch(engine::TouchPhase::Ended, 270, 300);
  g.Frames(1);
  // A new touch after the countdown slows time as usual.
  engine::Input::PushTouch(engine::TouchPhase::Began, 270, 300);
  g.Seconds(0.5f);
  EXPECT_LT(TimeRatio::currentRatio(), 1.0f);
  engine::Input::PushTouch(engine::TouchPhase::Ended, 270, 300);
  g.Frames(1);
}

TEST(PauseFlow, QuitFromThePopupReturnsToTheMainMenuWithTimeRunning) {
  ShippedScene g;
  g.StartRun();
  g.Back();
  g.Tap("Pause/Popup/Panel/QuitButton");
  g.Settle();
  EXPECT_TRUE(g.Shown("MainMenu"));
  EXPECT_FALSE(g.Shown("Pause/Popup"));
  EXPECT_FALSE(g.Shown("CoreGame"));
  EXPECT_EQ(g.core->GameStateMachine.CurrentState(), g.core->GS_WARMUP);
  // The hold is checked apart from the time scale, so a hold left behind would be noticed.
  EXPECT_FALSE(GamePause::IsHeld());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST(PauseFlow, LosingFocusDuringTheCountdownStopsItAndOffersThePopupAgain) {
  ShippedScene g;
  g.StartRun();
  g.Back();
  g.Tap("Pause/Popup/Panel/ResumeButton");
  g.Seconds(1);
  g.engine->SetFocus(false);
  g.engine->SetFocus(true);
  // Two seconds of the countdown were left, so three would have ended it had it gone on.
  g.Seconds(3);
  EXPECT_TRUE(g.Pause()->IsPaused()) << "the countdown did not run out while away";
  EXPECT_FALSE(g.Pause()->IsCountingDown());
  EXPECT_TRUE(g.Shown("Pause/Popup"));
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST(PauseFlow, AFingerHeldWhenThePauseBeganIsLiftedForTheGame) {
  ShippedScene g;
  g.StartRun();
  engine::Input::PushTouch(engine::TouchPhase::Began, 270, 300);
  g.Frames(1);
  engine::Input::PushTouch(engine::TouchPhase::Stationary, 270, 300);
  // The slow-down is let build up first; without it the final check would prove nothing.
  g.Seconds(0.3f);
  ASSERT_LT(TimeRatio::currentRatio(), 1.0f) << "the hold slows time";
  g.engine->SetFocus(false);
  g.engine->SetFocus(true);
  g.Frames(1);
  g.Tap("Pause/Popup/Panel/ResumeButton");
  // Covers the three-second countdown. No Ended is ever pushed for the finger, so the pause itself
  // must have lifted it.
  g.Seconds(3.5f);
  ASSERT_FALSE(g.Pause()->IsPaused());
  // Gives the ratio time to return to exactly 1.
  g.Seconds(1);
  EXPECT_EQ(TimeRatio::currentRatio(), 1.0f) << "no slow-down stays on without a finger";
}
