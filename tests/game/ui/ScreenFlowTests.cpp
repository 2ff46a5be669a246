// The game's screens on the shipped scene, driven through their real buttons: the main menu at
// the first start, the in-game screen, game over with and without the revive offer, victory
// and continue, the settings popup with its switches and the back key, and the flying coins.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/app/AppSettings.h"
#include "game/core/run/RunScene.h"
#include "game/ui/ShippedScene.h"
#include "game/ui/UICoins.h"
#include "sdks/ads/Advertisement.h"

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
};

}  // namespace

TEST(ScreenFlow, TheFirstStartShowsLevelOneOnTheMainMenuAndStartOpensTheInGameScreen) {
  ShippedScreens g;
  EXPECT_EQ(g.ShownScreens(), "MainMenu");
  EXPECT_EQ(g.TextOf("MainMenu/LevelPill/Level"), "Level 1");
  EXPECT_EQ(g.TextOf("MainMenu/BestPill/Best"), "Best: 0");
  g.Tap("MainMenu/StartButton");
  EXPECT_EQ(g.State(), g.core->GS_STARTED);
  EXPECT_EQ(g.ShownScreens(), "CoreGame");
  EXPECT_EQ(g.TextOf("CoreGame/Progress/Level"), "Level 1");
  EXPECT_TRUE(g.Shown("CoreGame/HoldHint")) << "the first level teaches the hold";
}

TEST(ScreenFlow, AGameOverWithoutAVideoShowsTheRetryAtOnceAndRetryReturnsToTheMenu) {
  ShippedScreens g(PellorAds::AdsMode::Unavailable);
  g.Tap("MainMenu/StartButton");
  g.Lose();
  g.Frames(2);
  EXPECT_EQ(g.ShownScreens(), "GameOver");
  EXPECT_TRUE(g.Shown("GameOver/RetryCont"));
  EXPECT_FALSE(g.Shown("GameOver/Respawn"));
  g.Tap("GameOver/RetryCont/RetryButton");
  g.Frames(2);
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
  for (int i = 0; i < 120 && !g.Shown("MainMenu"); ++i) g.Frames(1);
  ASSERT_EQ(g.ShownScreens(), "MainMenu");
  const engine::Vec3 waiting = g.RunnerAt();
  g.Frames(3);
  g.TouchTap(g.CentreOf("MainMenu/StartButton"));
  g.Seconds(0.5f);
  EXPECT_EQ(g.ShownScreens(), "MainMenu") << "the tap came 5 frames after the menu appeared";
  EXPECT_EQ(g.RunnerAt().z, waiting.z) << "the revived runner still waits";
  g.TouchTap(g.CentreOf("MainMenu/StartButton"));
  g.Frames(2);
  EXPECT_EQ(g.ShownScreens(), "CoreGame") << "once settled, the menu takes the tap";
}

TEST(ScreenFlow, AWinShowsTheLevelJustWonAndContinueShowsTheNextOnTheMenu) {
  ShippedScreens g;
  g.Tap("MainMenu/StartButton");
  g.Win();
  g.Frames(2);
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
  engine::Input::PushKey(engine::KeyCode::Escape, true);
  g.Frames(1);
  engine::Input::PushKey(engine::KeyCode::Escape, false);
  g.Frames(2);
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
