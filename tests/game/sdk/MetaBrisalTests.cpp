// The facade over its adapter: the run's progression events as the analytics file holds them,
// the rewarded flow and its capping counters, the calls that answer at once, the privacy page,
// the single registered facade, and the cohort kept in the preferences.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "SdkScene.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "game/sdk/MetaBrisal.h"

using PellorAds::AdsMode;

namespace {

// Drives the facade through a loaded scene and reads each outcome where it ends up: the analytics
// file, the capping counters, the preferences or the captured log. Tests that need the scene call
// Load first, which fills in the facade and frequencies pointers, and then step frames when a show
// has to end. For a second start-up they drop the loop and call Load again; the data folder stays,
// so stored values carry over.
class MetaBrisalTest : public sdktest::SdkSceneTest {
 protected:
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> out;
    std::stringstream in(data.Read("analytics.jsonl"));
    // The file holds one JSON object per line. A malformed line makes parse throw, which fails the
    // test.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
};

TEST_F(MetaBrisalTest, AWonLevelSevenIsReportedAsThreeStartAndThreeCompleteEvents) {
  Load();
  ASSERT_EQ(TAMRIK::MetaBrisal::Instance().Get(), facade);
  const int runsBefore = frequencies->currentNoAdsGames;
  facade->OnGameStarted("level_7");
  facade->OnGameFinished(true, 12.9f, "level_7");
  const auto events = Events();
  ASSERT_EQ(events.size(), 6u);
  // Three names per call, in the order written. The last one gets \"level_\" put before a name
  // that already starts with it, hence the doubled prefix.
  const char* names[] = {"level_7", "game", "level_7", "level_7", "game", "level_level_7"};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i]["status"], i < 3 ? "start" : "complete");
    EXPECT_EQ(events[i]["names"], nlohmann::json::array({names[i]}));
    if (i < 3)
      EXPECT_FALSE(events[i].contains("score"));
    else
      EXPECT_EQ(events[i]["score"], 12);
  }
  EXPECT_EQ(frequencies->currentNoAdsGames, runsBefore + 1);
}

TEST_F(MetaBrisalTest, ScoresAreTruncatedTowardZero) {
  using TAMRIK::TamrikBrisal::TamrikBrisalAdapter;
  EXPECT_EQ(TamrikBrisalAdapter::ScoreForEvents(12.9f), 12);
  EXPECT_EQ(TamrikBrisalAdapter::ScoreForEvents(-12.9f), -12);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int literal.
  EXPECT_EQ(TamrikBrisalAdapter::ScoreForEvents(-2147483648.0f), -2147483647 - 1);
  // 2^31 is one past the largest int, where a plain cast would be undefined; the result has to
  // stop at the maximum.
  EXPECT_EQ(TamrikBrisalAdapter::ScoreForEvents(2147483648.0f), 2147483647);
}

TEST_F(MetaBrisalTest, AWatchedVideoReturnsTrueAndRestartsTheCapping) {
  Load();
  // Not zero, so that the restart at the end can be seen.
  frequencies->currentNoAdsGames = 5;
  ASSERT_TRUE(facade->IsRewardedVideoAvailable());
  std::vector<bool> got;
  facade->ShowRewardedVideo([&](bool w) { got.push_back(w); }, "revive");
  EXPECT_FALSE(facade->IsRewardedVideoAvailable()) << "no second video during a show";
  // SetUp configures shows of two seconds, so three seconds run past the end. The one-element
  // vector below also proves that the callback ran once.
  Seconds(3);
  EXPECT_EQ(got, std::vector<bool>{true});
  EXPECT_EQ(frequencies->currentNoAdsGames, 0);
}

TEST_F(MetaBrisalTest, ASkippedOrFailedVideoReturnsFalseAndLeavesTheCappingAlone) {
  for (AdsMode mode : {AdsMode::Skipped, AdsMode::Failed, AdsMode::Unavailable}) {
    SCOPED_TRACE(PellorAds::AdsModeName(mode));
    // Without this Load would keep the engine of the previous mode. On the first pass there is no
    // loop and the reset does nothing.
    loop.reset();
    SetAds(mode, 1);
    Load();
    frequencies->currentNoAdsGames = 5;
    const float lastAd = frequencies->timeSinceLastAd;
    std::vector<bool> got;
    facade->ShowRewardedVideo([&](bool w) { got.push_back(w); }, "revive");
    Seconds(2);
    EXPECT_EQ(got, std::vector<bool>{false});
    EXPECT_EQ(frequencies->currentNoAdsGames, 5);
    // Exact equality is meant: the stored value must not have been written at all.
    EXPECT_EQ(frequencies->timeSinceLastAd, lastAd);
  }
}

TEST_F(MetaBrisalTest, InterstitialAndApplicabilityAnswerBeforeReturning) {
  Load();
  bool completed = false;
  facade->ShowInterstitial([&] { completed = true; });
  // No frame has been stepped, so the callback must have run inside the call.
  EXPECT_TRUE(completed);
  EXPECT_FALSE(AdShowPause::IsPaused()) << "no interstitial is shown";
  bool applicable = false;
  facade->RequestGdprApplicability([&](bool a) { applicable = a; });
  EXPECT_TRUE(applicable);
  facade->ShowBanner();
  Seconds(2);
  EXPECT_FALSE(PellorAds::Advertisement::Banner::IsShown());
}

TEST_F(MetaBrisalTest, ThePrivacyPageOpensOnlyAsHttpsOfTheConfiguredHost) {
  struct Case {
    const char* address;
    bool opens;
  };
  // Scheme and host match in any letter case. The refused addresses each break one rule: plain
  // http, a host that merely begins with the configured one, the configured name as user info
  // before the @, another path, an explicit port, another scheme, and no address.
  const Case cases[] = {
      {"https://www.tamrik-games.example/privacy/", true},
      {"HTTPS://WWW.Tamrik-Games.example/privacy/", true},
      {"http://www.tamrik-games.example/privacy/", false},
      {"https://www.tamrik-games.example.evil.example/privacy/", false},
      {"https://www.tamrik-games.example@evil.example/privacy/", false},
      {"https://www.tamrik-games.example/terms/", false},
      {"https://www.tamrik-games.example:8443/privacy/", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    loop.reset();
    // The capture outlives the loop, so a line from an earlier case would otherwise satisfy the
    // checks below.
    logs.entries.clear();
    Load("4512873", c.address);
    facade->ShowGDPRSettings();
    EXPECT_EQ(logs.Contains("Url: open "), c.opens);
    EXPECT_EQ(logs.Contains("nothing opened"), !c.opens);
  }
}

TEST_F(MetaBrisalTest, ASecondFacadeWarnsOnceAndTheFirstStaysRegistered) {
  Load();
  engine::GameObject& other = loop->scene().CreateGameObject("Other");
  other.AddComponent<TAMRIK::MetaBrisal>();
  // Counted without stepping a frame: the warning comes while the component is being added.
  EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "There is more than one instance of type TAMRIK::MetaBrisal"), 1);
  EXPECT_EQ(TAMRIK::MetaBrisal::Instance().Get(), facade);
}

TEST_F(MetaBrisalTest, LogErrorNamesTheSourceType) {
  Load();
  // A static call, yet the line carries the adapter's type and not the facade's.
  TAMRIK::MetaBrisal::LogError("boom");
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, "TAMRIK::TamrikBrisal::TamrikBrisalAdapter : boom"), 1);
}

TEST_F(MetaBrisalTest, TheCohortIsDrawnOnceKeptInThePreferencesAndDrawnAgainAfterADataReset) {
  Load();
  const std::string cohort = facade->GetPlayerCohort();
  EXPECT_EQ(facade->GetPlayerCohort(), cohort);
  EXPECT_EQ(engine::Preferences::GetString("TamrikBrisalAdapter_Current_Cohort"), cohort);
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Draw cohort result : " + cohort), 1);
  // The test's definition lists only \"A\"; \"Control\" is put in front of it.
  EXPECT_EQ(facade->GetAbTests(), (std::vector<std::string>{"Control", "A"}));

  // The next start-up reads the stored cohort instead of drawing.
  facade->SetPlayerCohort("A");
  loop.reset();
  // Removes the first start-up's draw line, which would break the check that nothing is drawn this
  // time.
  logs.entries.clear();
  Load();
  EXPECT_EQ(facade->GetPlayerCohort(), "A");
  EXPECT_FALSE(logs.Contains("Draw cohort result"));

  // A data reset clears the preferences: the start-up after it draws again.
  engine::Preferences::DeleteAll();
  // The log needs no clearing here, since the second start-up was just shown to hold no draw line.
  loop.reset();
  Load();
  facade->GetPlayerCohort();
  EXPECT_TRUE(logs.Contains("Draw cohort result"));
}

}  // namespace
