// The pause of a run on the shipped scene: focus loss and the back key pause it, nothing moves
// while paused, resume counts 3-2-1 on real time with no touch taken, quit returns to the menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/app/GamePause.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/RunScene.h"
#include "game/ui/UIPauseController.h"
#include "sdks/ads/Advertisement.h"

using namespace runtest;

namespace {

struct PausedScreens {
  testsupport::LogCapture logs;
  DataFolder data;
  engine::AssetDatabase db{RUNNER_ASSETS};
  std::unique_ptr<engine::Engine> engine;
  CoreController* core = nullptr;
  UIPauseController* pause = nullptr;

  PausedScreens() {
    engine::RegisterEngineTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    game::RegisterGameTypes();
    PellorAds::Advertisement::Reset();
    PellorAds::AdsStandInSettings settings;
    settings.mode = PellorAds::AdsMode::Unavailable;
    PellorAds::Advertisement::Configure(settings);
    engine::AssetDatabase::SetMain(&db);
    engine = std::make_unique<engine::Engine>();
    engine->AddSystem(std::make_unique<engine::InputSystem>());
    engine->AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine->AddSystem(std::make_unique<engine::AnimationSystem>());
    engine->AddSystem(std::make_unique<engine::UiSystem>());
    std::string error;
    if (!db.LoadScene("scenes/game.json", engine->scene(), &error)) ADD_FAILURE() << error;
    core = engine->scene().Find("Game/Core")->GetComponent<CoreController>();
    engine::GameObject* p = engine->scene().Find("GameUI/Pause");
    pause = p ? p->GetComponent<UIPauseController>() : nullptr;
    Frames(5);
  }
  ~PausedScreens() {
    engine.reset();
    engine::AssetDatabase::SetMain(nullptr);
    PellorAds::Advertisement::Reset();
    engine::EventSystem::Reset();
    GamePause::Reset();
    RatioWriter::Ratio(1);
    RatioWriter::Energy(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(RunWorld::kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  bool Shown(const std::string& path) {
    engine::GameObject* o = engine->scene().Find("GameUI/" + path);
    return o && o->activeInHierarchy();
  }
  void Tap(const std::string& path) {
    engine::GameObject* o = engine->scene().Find("GameUI/" + path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(engine::EventSystem::Tap(*o)) << "nothing shown to tap at " << path;
    Frames(1);
  }
  void Back() {
    engine::Input::PushKey(engine::KeyCode::Escape, true);
    Frames(1);
    engine::Input::PushKey(engine::KeyCode::Escape, false);
    Frames(1);
  }
  std::string Countdown() {
    const engine::Text* t = engine->scene().Find("GameUI/Pause/Countdown/Number")->GetComponent<engine::Text>();
    return t->text();
  }
  engine::Vec3 RunnerAt() { return core->CurrentPlayer()->transform().position(); }
  void StartRun() {
    Tap("MainMenu/StartButton");
    Seconds(0.5f);
    ASSERT_EQ(core->GameStateMachine.CurrentState(), core->GS_STARTED);
  }
};

}  // namespace

TEST(PauseFlow, LosingFocusStopsTheRunAndComingBackOffersThePopup) {
  PausedScreens g;
  ASSERT_NE(g.pause, nullptr);
  g.StartRun();
  const engine::Vec3 before = g.RunnerAt();
  const float runTime = engine::Time::time();
  g.engine->SetFocus(false);
  g.Seconds(2);
  EXPECT_TRUE(g.pause->IsPaused());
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
  PausedScreens g;
  g.Back();
  EXPECT_FALSE(g.pause->IsPaused());
  EXPECT_FALSE(g.Shown("Pause/Popup"));
  EXPECT_TRUE(g.Shown("MainMenu"));
  EXPECT_FALSE(g.Shown("Settings"));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

  g.StartRun();
  g.Back();
  EXPECT_TRUE(g.pause->IsPaused());
  EXPECT_TRUE(g.Shown("Pause/Popup")) << "one press opens the popup and does not close it again";
  // The back key on the popup resumes, through the countdown.
  g.Back();
  EXPECT_FALSE(g.Shown("Pause/Popup"));
  EXPECT_TRUE(g.pause->IsCountingDown());
}

TEST(PauseFlow, ResumeCountsThreeTwoOneOnRealTimeAndTakesNoTouchMeanwhile) {
  PausedScreens g;
  g.StartRun();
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
  g.Seconds(1);
  EXPECT_EQ(g.Countdown(), "2");
  g.Seconds(1);
  EXPECT_EQ(g.Countdown(), "1");
  EXPECT_EQ(g.RunnerAt().z, before.z) << "nothing moves before the countdown ends";
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  g.Seconds(1.1f);
  EXPECT_FALSE(g.pause->IsPaused());
  EXPECT_FALSE(g.Shown("Pause/Countdown"));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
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
  PausedScreens g;
  g.StartRun();
  g.Back();
  g.Tap("Pause/Popup/Panel/QuitButton");
  g.Frames(2);
  EXPECT_TRUE(g.Shown("MainMenu"));
  EXPECT_FALSE(g.Shown("Pause/Popup"));
  EXPECT_FALSE(g.Shown("CoreGame"));
  EXPECT_EQ(g.core->GameStateMachine.CurrentState(), g.core->GS_WARMUP);
  EXPECT_FALSE(GamePause::IsHeld());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}
