// The game's screens on the shipped scene, driven through their real buttons: the main menu at
// the first start, the in-game screen, game over with and without the revive offer, victory
// and continue, the settings popup with its switches and the back key, the flying coins, and
// the in-game screen's tint and energy bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/PowerSaving.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/app/AppSettings.h"
#include "game/app/SavedDataController.h"
#include "game/core/def/Accessibility.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/def/Section.h"
#include "game/core/obstacles/ObstacleController.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/RunScene.h"
#include "game/core/runner/Player.h"
#include "game/ui/ShippedScene.h"
#include "game/ui/UICoins.h"
#include "sdks/ads/Advertisement.h"
#include "toolkit/ui/UIIncrementableGauge.h"

using namespace runtest;

namespace {

PellorAds::AdsStandInSettings Ads(PellorAds::AdsMode mode, float seconds) {
  PellorAds::AdsStandInSettings settings;
  settings.mode = mode;
  settings.showSeconds = seconds;
  return settings;
}

/// The shipped scene with the screens' texts and the run's own reports at hand.
struct ShippedScreens : testsupport::ShippedScene {
  AppController* app = nullptr;

  explicit ShippedScreens(PellorAds::AdsMode ads = PellorAds::AdsMode::Finished, float adSeconds = 0.5f)
      : ShippedScene(Ads(ads, adSeconds)) {
    app = engine->scene().Find("Game")->GetComponent<AppController>();
  }

  engine::GameObject* At(const std::string& path) { return engine->scene().Find("GameUI/" + path); }
  std::string TextOf(const std::string& path) {
    engine::GameObject* o = At(path);
    const engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  std::string ShownScreens() {
    std::string out;
    for (const char* s : {"MainMenu", "CoreGame", "GameOver", "Victory", "Settings"})
      if (Shown(s)) out += std::string(out.empty() ? "" : ",") + s;
    return out;
  }
  GameStateType* State() { return core->GameStateMachine.CurrentState(); }
  /// The runner's own reports, as an obstacle and the win zone give them.
  void Win() { core->CurrentPlayer()->winHandler->onWin.Invoke(); }
  /// The runner touches a hazard of that name: it stops and dies there.
  void DieOn(const std::string& hazardName) {
    engine::GameObject& hazard = engine->scene().CreateGameObject(hazardName);
    core->CurrentPlayer()->obstacleHandler->onTriggerObstacle.Invoke(hazard.AddComponent<Obstacle>());
  }
};

}  // namespace

TEST(ScreenFlow, TheFirstStartShowsLevelOneOnTheMainMenuAndStartOpensTheInGameScreen) {
  ShippedScreens g;
  EXPECT_EQ(g.ShownScreens(), "MainMenu");
  EXPECT_EQ(g.TextOf("MainMenu/LevelPill/Level"), "Level 1");
  EXPECT_EQ(g.TextOf("MainMenu/BestPill/Best"), "Best: 0");
  g.Tap("MainMenu/StartButton");
  EXPECT_EQ(g.State(), g.core->GS_STARTED);
  g.Settle();
  EXPECT_EQ(g.ShownScreens(), "CoreGame");
  EXPECT_EQ(g.TextOf("CoreGame/Progress/Level"), "Level 1");
  EXPECT_FALSE(g.Shown("CoreGame/HoldHint")) << "the lesson's hints wait for their moment";
}

TEST(ScreenFlow, AGameOverWithoutAVideoShowsTheRetryAtOnceAndRetryReturnsToTheMenu) {
  ShippedScreens g(PellorAds::AdsMode::Unavailable);
  g.Tap("MainMenu/StartButton");
  g.Lose();
  g.Settle();
  EXPECT_EQ(g.ShownScreens(), "GameOver");
  EXPECT_TRUE(g.Shown("GameOver/RetryCont"));
  EXPECT_FALSE(g.Shown("GameOver/Respawn"));
  g.Tap("GameOver/RetryCont/RetryButton");
  g.Settle();
  EXPECT_EQ(g.ShownScreens(), "MainMenu");
  EXPECT_EQ(g.State(), g.core->GS_WARMUP);
}

TEST(ScreenFlow, TheReviveOfferClosesByItselfOnRealTimeAndAGameOverAfterAReviveOffersNoSecond) {
  ShippedScreens g(PellorAds::AdsMode::Finished, 0.5f);
  g.Tap("MainMenu/StartButton");
  g.Lose();
  g.Frames(2);
  ASSERT_TRUE(g.Shown("GameOver/Respawn")) << "a video is available and the revive unused";
  EXPECT_FALSE(g.Shown("GameOver/RetryCont"));
  // The offer's countdown runs on real time: a stopped game clock does not hold it.
  engine::Time::SetTimeScale(0);
  g.Seconds(g.core->def->maxReviveDuration + 0.2f);
  engine::Time::SetTimeScale(1);
  EXPECT_FALSE(g.Shown("GameOver/Respawn"));
  EXPECT_TRUE(g.Shown("GameOver/RetryCont"));

  // Once more, now taking the video: the revive leads back to the menu, then a new start.
  g.core->ReviveDone = false;
  g.Lose();
  g.Frames(2);
  ASSERT_TRUE(g.Shown("GameOver/Respawn"));
  g.Tap("GameOver/Respawn/ReviveButton");
  g.Seconds(1.0f);  // the video's length, then its report
  EXPECT_TRUE(g.core->ReviveDone);
  EXPECT_EQ(g.ShownScreens(), "MainMenu");
  g.Tap("MainMenu/StartButton");
  g.Lose();
  g.Frames(2);
  EXPECT_TRUE(g.Shown("GameOver/RetryCont")) << "a run is revived once";
  EXPECT_FALSE(g.Shown("GameOver/Respawn"));
}

TEST(ScreenFlow, ATapJustAfterARevivedRunsMenuAppearsDoesNotStartTheRun) {
  // The second tap of a double tap on the video's close button lands where the menu's start
  // button appears: the menu that has just appeared takes no tap for a moment.
  ShippedScreens g(PellorAds::AdsMode::Finished, 0.5f);
  g.Tap("MainMenu/StartButton");
  g.Lose();
  g.Frames(2);
  g.Tap("GameOver/Respawn/ReviveButton");
  for (int i = 0; i < 120 && g.ShownScreens() != "MainMenu"; ++i) g.Frames(1);
  ASSERT_EQ(g.ShownScreens(), "MainMenu");
  const engine::Vec3 waiting = g.RunnerAt();
  g.Frames(3);
  g.TouchTap(g.CentreOf("MainMenu/StartButton"));
  g.Seconds(0.5f);
  EXPECT_EQ(g.ShownScreens(), "MainMenu") << "the tap came 5 frames after the menu appeared";
  EXPECT_EQ(g.RunnerAt().z, waiting.z) << "the revived runner still waits";
  g.TouchTap(g.CentreOf("MainMenu/StartButton"));
  g.Settle();
  EXPECT_EQ(g.ShownScreens(), "CoreGame") << "once settled, the menu takes the tap";
}

TEST(ScreenFlow, ARetryThatAppearsWhenTheOfferEndsUnderTheFingerTakesNoTapForAMoment) {
  // The revive button covers where the retry button appears: a tap meant for the revive as
  // the offer times out must not retry (an interstitial and the menu, the revive lost).
  ShippedScreens g(PellorAds::AdsMode::Finished, 0.5f);
  g.Tap("MainMenu/StartButton");
  g.Lose();
  g.Frames(2);
  ASSERT_TRUE(g.Shown("GameOver/Respawn"));
  const engine::Vec2 revive = g.CentreOf("GameOver/Respawn/ReviveButton");
  for (int i = 0; i < 600 && g.Shown("GameOver/Respawn"); ++i) g.Frames(1);
  ASSERT_TRUE(g.Shown("GameOver/RetryCont"));
  g.TouchTap(revive);
  g.Seconds(1.0f);
  EXPECT_EQ(g.ShownScreens(), "GameOver") << "the tap came 2 frames after the retry appeared";
  EXPECT_EQ(g.State(), g.core->GS_GAME_OVER);
  g.TouchTap(g.CentreOf("GameOver/RetryCont/RetryButton"));
  g.Seconds(1.0f);  // the interstitial, then the menu
  EXPECT_EQ(g.ShownScreens(), "MainMenu") << "once settled, the retry takes the tap";
}

TEST(ScreenFlow, AWinShowsTheLevelJustWonAndContinueShowsTheNextOnTheMenu) {
  ShippedScreens g;
  g.Tap("MainMenu/StartButton");
  g.Win();
  g.Settle();
  EXPECT_EQ(g.ShownScreens(), "Victory");
  EXPECT_EQ(g.TextOf("Victory/Panel/Level"), "Level 1 complete!");
  EXPECT_TRUE(g.Shown("Victory/Panel/Best")) << "a score of 0 ties the best of 0";
  g.Tap("Victory/ContinueButton");
  g.Seconds(1.0f);  // the interstitial, then the menu
  EXPECT_EQ(g.ShownScreens(), "MainMenu");
  EXPECT_EQ(g.TextOf("MainMenu/LevelPill/Level"), "Level 2");
}

TEST(ScreenFlow, TheSettingsSwitchesShowAndStoreTheSavedSettingsAndTheBackKeyClosesThePopup) {
  ShippedScreens g;
  AppSettings* settings = AppSettings::Instance().Get();
  ASSERT_NE(settings, nullptr);
  settings->SetAudioEnabled(false);
  g.Tap("MainMenu/SettingsButton");
  EXPECT_TRUE(g.Shown("Settings"));
  auto* sound = g.At("Settings/Panel/Sound")->GetComponent<engine::Toggle>();
  auto* vibration = g.At("Settings/Panel/Vibration")->GetComponent<engine::Toggle>();
  EXPECT_FALSE(sound->isOn) << "the switch shows the saved sound setting";
  EXPECT_TRUE(vibration->isOn);
  g.Tap("Settings/Panel/Vibration");
  EXPECT_FALSE(settings->VibrationsEnabled());
  g.Tap("Settings/Panel/Sound");
  EXPECT_TRUE(settings->AudioEnabled());
  // Battery mode starts off and is kept in the preferences, and the frames follow it at once.
  auto* battery = g.At("Settings/Panel/Battery")->GetComponent<engine::Toggle>();
  EXPECT_FALSE(battery->isOn);
  g.Tap("Settings/Panel/Battery");
  EXPECT_TRUE(settings->BatteryModeEnabled());
  EXPECT_EQ(engine::Preferences::GetInt("BatteryMode"), 1);
  EXPECT_EQ(engine::PowerSaving::Reason(), engine::PowerSavingReason::Setting);
  g.Tap("Settings/Panel/Battery");
  EXPECT_FALSE(engine::PowerSaving::Active());
  EXPECT_EQ(engine::Preferences::GetInt("BatteryMode", -1), 0);
  engine::Input::PushKey(engine::KeyCode::Escape, true);
  g.Frames(1);
  engine::Input::PushKey(engine::KeyCode::Escape, false);
  g.Settle();
  EXPECT_FALSE(g.Shown("Settings"));
  EXPECT_EQ(g.ShownScreens(), "MainMenu");
}

TEST(ScreenFlow, ARunsCoinsFlyToTheCounterAndEachArrives) {
  ShippedScreens g;  // on the menu: no target of a run adds coins meanwhile
  auto* coins = g.At("Hud")->GetComponent<UICoins>();
  ASSERT_NE(coins, nullptr);
  g.core->currenciesController.onWinCurrencies.Invoke(10, &g.core->transform());
  EXPECT_EQ(coins->CoinsInFlight(), 10);
  g.Seconds(2.5f);
  EXPECT_EQ(coins->CoinsInFlight(), 0);
  EXPECT_EQ(coins->CoinsArrived(), 10);
  EXPECT_EQ(g.TextOf("Hud/CoinsPill/Count"), std::to_string(g.app->GetCurrencies()));
}

namespace {

/// The in-game screen during a run whose ratio and energy the test alone writes: the obstacle
/// controller and the runner stand still.
struct HeldRun : ShippedScreens {
  engine::Image* tint = nullptr;
  TAMRIK::PellorToolkit::UI::UIIncrementableGauge* energyBar = nullptr;

  HeldRun() {
    StartRun();
    core->obstacleController->SetEnabled(false);
    core->CurrentPlayer()->SetEnabled(false);
    tint = At("CoreGame/Tint")->GetComponent<engine::Image>();
    energyBar = At("CoreGame/EnergyBar")->GetComponent<TAMRIK::PellorToolkit::UI::UIIncrementableGauge>();
  }
};

}  // namespace

TEST(ScreenFlow, TheFreezeTintGrowsWithTheEnergyLeftWhileSlowedAndFadesAtNormalSpeed) {
  HeldRun g;
  ASSERT_NE(g.tint, nullptr);
  const float maxAlpha = 0.12f;  // the shipped screen's maxAlphaImageBlur
  struct Step {
    float ratio, energy, alpha;
  };
  // The tint's goal: none at normal speed, otherwise the full tint scaled by the energy left.
  for (const Step& s : {Step{0.3f, 1.0f, maxAlpha}, Step{0.3f, 0.4f, maxAlpha * 0.4f}, Step{0.3f, 0.0f, 0.0f},
                        Step{0.3f, 0.8f, maxAlpha * 0.8f}, Step{1.0f, 0.8f, 0.0f}}) {
    TimeRatio::SetCurrentRatio(s.ratio);
    TimeRatio::SetCurrentEnergy(s.energy);
    g.Seconds(1.5f);
    EXPECT_NEAR(g.tint->color.a, s.alpha, 0.01f) << "ratio " << s.ratio << ", energy " << s.energy;
  }
  // High-contrast hazards (and reduced motion) keep the tint at half, so it never washes the
  // hazards out.
  Accessibility::SetHazardContrast(true);
  TimeRatio::SetCurrentRatio(0.3f);
  TimeRatio::SetCurrentEnergy(1.0f);
  g.Seconds(1.5f);
  EXPECT_NEAR(g.tint->color.a, maxAlpha * 0.5f, 0.005f);
  Accessibility::SetHazardContrast(false);
  EXPECT_EQ(g.State(), g.core->GS_STARTED);
}

TEST(ScreenFlow, TheEnergyBarFollowsEveryEnergyChange) {
  HeldRun g;
  ASSERT_NE(g.energyBar, nullptr);
  EXPECT_NEAR(g.energyBar->CurrentValue(), 1.0f, 1e-4f) << "a run starts with a full bar";
  TimeRatio::SetCurrentRatio(0.3f);
  for (float energy : {0.6f, 0.25f, 0.9f}) {
    TimeRatio::SetCurrentEnergy(energy);
    g.Seconds(2.0f);
    EXPECT_NEAR(g.energyBar->CurrentValue(), energy, 1e-3f);
  }
}

namespace {

/// The scaled game time of each coin's pop over the next seconds, counted from now: a popped
/// coin is shown in the coins layer until it arrives.
std::vector<float> PopTimes(ShippedScreens& g, const UICoins& coins, float seconds) {
  const engine::Transform& layer = g.At("Hud/CoinsLayer")->transform();
  auto popped = [&] {
    int shown = 0;
    for (const engine::Transform* c : layer.children()) shown += c->gameObject().activeSelf() ? 1 : 0;
    return shown + coins.CoinsArrived();
  };
  const float start = engine::Time::time();
  std::vector<float> times(static_cast<std::size_t>(popped()), 0.0f);
  for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
    g.Frames(1);
    while (static_cast<int>(times.size()) < popped()) times.push_back(engine::Time::time() - start);
  }
  return times;
}

}  // namespace

TEST(ScreenFlow, ACoinGroupPopsOverItsDurationAtMostTheMinimumIntervalApartAndASecondGroupQueuesBehind) {
  // The shipped display: at most 0.08 s between coins, a group pops within 0.6 s.
  struct Case {
    std::vector<int> groups;  // wins in the same frame
    std::vector<float> expected;
  };
  const auto spaced = [](int count, float first, float dt) {
    std::vector<float> t;
    for (int i = 0; i < count; ++i) t.push_back(first + dt * static_cast<float>(i));
    return t;
  };
  std::vector<float> queued = spaced(10, 0.0f, 0.06f);
  for (float t : spaced(3, 0.6f, 0.08f)) queued.push_back(t);
  const Case cases[] = {
      {{10}, spaced(10, 0.0f, 0.06f)},  // 0.6 s / 10 coins
      {{4}, spaced(4, 0.0f, 0.08f)},    // 0.15 s apart would exceed the minimum interval
      {{1}, {0.0f}},
      {{10, 3}, queued},  // the second group's first coin pops dt after the first's last
  };
  for (const Case& c : cases) {
    ShippedScreens g;  // on the menu: no target of a run adds coins meanwhile
    auto* coins = g.At("Hud")->GetComponent<UICoins>();
    ASSERT_NE(coins, nullptr);
    for (int count : c.groups) g.core->currenciesController.onWinCurrencies.Invoke(count, &g.core->transform());
    const std::vector<float> times = PopTimes(g, *coins, 1.5f);
    ASSERT_EQ(times.size(), c.expected.size()) << c.groups.size() << " groups, the first of " << c.groups[0];
    // A coin pops in the first frame its wait has passed.
    for (std::size_t i = 0; i < times.size(); ++i)
      EXPECT_NEAR(times[i], c.expected[i], 1.0f / 60 + 1e-3f)
          << "coin " << i << " of the first group of " << c.groups[0];
  }
}

TEST(ScreenFlow, TheVictoryScreenWaitsForTheRecordedWinNotTheRunsOwnWin) {
  {
    // A win the application controller cannot record shows no victory.
    ShippedScreens g;
    g.StartRun();
    engine::Ref<SavedDataController> saved = g.app->savedDataController;
    g.app->savedDataController = nullptr;
    g.Win();
    g.Frames(2);
    EXPECT_FALSE(g.Shown("Victory"));
    EXPECT_EQ(g.State(), g.core->GS_WON);
    g.app->savedDataController = saved;
  }
  {
    // The recorded win alone shows it, with the level just won.
    ShippedScreens g;
    g.StartRun();
    g.app->onLevelCleared.Invoke();
    g.Settle();
    EXPECT_EQ(g.ShownScreens(), "Victory");
  }
}

TEST(ScreenFlow, TheVibrationSwitchShowsTheSavedSettingEachTimeTheSettingsOpen) {
  ShippedScreens g;
  AppSettings* settings = AppSettings::Instance().Get();
  ASSERT_NE(settings, nullptr);
  auto* vibration = g.At("Settings/Panel/Vibration")->GetComponent<engine::Toggle>();
  for (bool saved : {true, false, false, true}) {
    // Changed while the popup is closed, as a reset of the saved data does.
    settings->SetVibrationsEnabled(saved);
    g.Tap("MainMenu/SettingsButton");
    ASSERT_TRUE(g.Shown("Settings"));
    EXPECT_EQ(vibration->isOn, saved);
    g.Tap("Settings/Panel/CloseButton");
    g.Settle();
    ASSERT_FALSE(g.Shown("Settings"));
  }
}

TEST(ScreenFlow, ScreensFadeInAndOutLettingTouchesThroughAsTheyGoAndARisingLevelFlashes) {
  ShippedScreens g;
  auto* group = g.At("Settings")->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  g.Tap("MainMenu/SettingsButton");
  EXPECT_LT(group->alpha, 1.0f) << "fading in";
  g.Settle();
  EXPECT_EQ(group->alpha, 1.0f);
  g.Tap("Settings/Panel/CloseButton");
  g.Frames(2);
  EXPECT_TRUE(g.Shown("Settings")) << "still fading out";
  EXPECT_LT(group->alpha, 1.0f);
  EXPECT_TRUE(engine::EventSystem::Tappable(*g.At("MainMenu/SettingsButton"))) << "a screen going away covers nothing";
  g.Settle();
  EXPECT_FALSE(g.Shown("Settings")) << "switched off at the end of its fade";

  // A finger put down on the start button's place as the menu fades out is the run's.
  g.TouchTap(g.CentreOf("MainMenu/StartButton"));
  ASSERT_TRUE(g.Shown("MainMenu"));
  const engine::Vec2 where = g.CentreOf("MainMenu/StartButton");
  engine::Input::PushTouch(engine::TouchPhase::Began, where.x, where.y);
  g.Frames(3);
  EXPECT_LT(TimeRatio::currentRatio(), 1.0f) << "the hold slows time";
  engine::Input::PushTouch(engine::TouchPhase::Ended, where.x, where.y);
  g.Frames(1);

  // A won level: the next run's level number counts up and flashes as it does.
  g.Win();
  g.Settle();
  g.Tap("Victory/ContinueButton");
  g.Seconds(1.0f);  // the interstitial, then the menu
  auto* level = g.At("CoreGame/Progress/Level")->GetComponent<engine::Animator>();
  ASSERT_NE(level, nullptr);
  g.Tap("MainMenu/StartButton");
  bool flashed = false;
  for (int frame = 0; frame < 30 && !flashed; ++frame) {
    flashed = level->GetCurrentState().IsName("Increment");
    g.Frames(1);
  }
  EXPECT_TRUE(flashed);
  g.Seconds(1.0f);
  EXPECT_EQ(g.TextOf("CoreGame/Progress/Level"), "Level 2");
}

TEST(ScreenFlow, TheProgressBarFillsAsTheRunsSectionsAreCompletedAndStartsEmptyAgain) {
  HeldRun g;
  auto* fill = g.At("CoreGame/Progress/Track/Fill")
                   ? g.At("CoreGame/Progress/Track/Fill")->GetComponent<engine::Image>()
                   : nullptr;
  ASSERT_NE(fill, nullptr) << "the bar between the markers has a fill";
  EXPECT_TRUE(g.Shown("CoreGame/Progress/Start") && g.Shown("CoreGame/Progress/End"));
  EXPECT_FLOAT_EQ(fill->fillAmount, 0);
  // The sections the runner completes: those with targets (not the first and the last).
  std::vector<Section*> withTargets;
  for (const auto& section : g.core->CurrentLevel()) {
    std::vector<SampleTarget*> targets;
    section->gameObject().GetComponentsInChildren(targets);
    if (!targets.empty()) withTargets.push_back(section.Get());
  }
  const auto sections = static_cast<float>(withTargets.size());
  ASSERT_GE(sections, 3);
  // Every target of the first two, as the runner reports and then consumes them.
  for (int section = 0; section < 2; ++section) {
    std::vector<SampleTarget*> targets;
    withTargets[static_cast<std::size_t>(section)]->gameObject().GetComponentsInChildren(targets);
    for (SampleTarget* t : targets) {
      g.core->CurrentPlayer()->onHitTarget.Invoke(*t);
      t->Consume();
    }
    EXPECT_NEAR(fill->fillAmount, static_cast<float>(section + 1) / sections, 1e-5f) << "section " << section;
    g.Seconds(3);  // the section ends and the next begins: the bar keeps what is done
    EXPECT_NEAR(fill->fillAmount, static_cast<float>(section + 1) / sections, 1e-5f) << "after section " << section;
  }
  g.Lose();
  g.Frames(2);
  g.Tap("GameOver/Respawn/ReviveButton");
  g.Seconds(1.0f);  // the video, then the menu of the revived run
  g.Tap("MainMenu/StartButton");
  ASSERT_TRUE(g.Shown("CoreGame"));
  EXPECT_FLOAT_EQ(fill->fillAmount, 0) << "a revive rebuilds the level: no section is done";
}

TEST(ScreenFlow, TheRunsLastMomentsPlayAgainSlowedBehindTheOfferAndATapSkipsThemWhileItsCountdownGoesOn) {
  ShippedScreens g(PellorAds::AdsMode::Finished, 0.5f);
  g.StartRun();
  g.Seconds(2.0f);
  const engine::Vec3 died = g.RunnerAt();
  g.DieOn("Sweeper (3)");
  const float lost = engine::Time::UnscaledTime();
  g.Frames(2);
  ASSERT_TRUE(g.Shown("GameOver/Respawn"));
  EXPECT_TRUE(g.Shown("GameOver/Recap"));
  EXPECT_EQ(g.TextOf("GameOver/Panel/Cause"), "Hit by the sweeping bar");
  const engine::Vec3 early = g.RunnerAt();
  EXPECT_GT(engine::Vec3::Distance(early, died), 1.0f) << "the recap starts well before the death";
  g.Seconds(1.0f);
  const engine::Vec3 later = g.RunnerAt();
  EXPECT_LT(engine::Vec3::Distance(later, died), engine::Vec3::Distance(early, died)) << "it plays forwards";
  EXPECT_GT(engine::Vec3::Distance(later, died), 0.1f) << "slowed: a second shows less than the 1.5 s kept";

  // A tap beside the buttons skips it: the runner stands where it died, the offer stays.
  const engine::Vec2 centre = g.CentreOf("GameOver/Recap");  // the whole screen
  g.TouchTap({centre.x * 1.6f, centre.y * 1.9f});
  g.Frames(1);
  EXPECT_FALSE(g.Shown("GameOver/Recap"));
  EXPECT_LT(engine::Vec3::Distance(g.RunnerAt(), died), 1e-4f);
  EXPECT_TRUE(g.Shown("GameOver/Respawn"));
  EXPECT_EQ(g.State(), g.core->GS_GAME_OVER);

  // The offer's countdown ran from the loss all along.
  const float duration = g.core->def->maxReviveDuration;
  g.Seconds(duration - (engine::Time::UnscaledTime() - lost) - 0.2f);
  EXPECT_TRUE(g.Shown("GameOver/Respawn"));
  g.Seconds(0.4f);
  EXPECT_FALSE(g.Shown("GameOver/Respawn"));
  EXPECT_TRUE(g.Shown("GameOver/RetryCont"));
}

TEST(ScreenFlow, ARecapLeftAloneEndsWithEverythingWhereTheRunEnded) {
  ShippedScreens g(PellorAds::AdsMode::Unavailable);
  g.StartRun();
  g.Seconds(2.0f);
  const engine::Vec3 died = g.RunnerAt();
  g.DieOn("Gate");
  g.Frames(2);
  ASSERT_TRUE(g.Shown("GameOver/Recap"));
  EXPECT_EQ(g.TextOf("GameOver/Panel/Cause"), "Caught by the closing gate");
  g.Seconds(4.0f);  // 1.5 s at 0.4 of real time
  EXPECT_FALSE(g.Shown("GameOver/Recap"));
  EXPECT_LT(engine::Vec3::Distance(g.RunnerAt(), died), 1e-4f);
  EXPECT_TRUE(g.Shown("GameOver/RetryCont"));
}
