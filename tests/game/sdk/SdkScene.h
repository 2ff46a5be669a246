// A small game scene holding the facade, its adapter, the ads controller, capping counters,
// provider and cohort provider over the SDK stand-ins, with content written for the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/PersistentDataFolder.h"
#include "engine/platform/Preferences.h"
#include "game/GameTypes.h"
#include "game/sdk/AdShowPause.h"
#include "game/sdk/MetaBrisal.h"
#include "game/sdk/TamrikAdsFrequenciesManager.h"
#include "game/sdk/TamrikBrisalAdapter.h"
#include "game/sdk/TamrikPellorAdsProvider.h"
#include "sdks/ads/Advertisement.h"
#include "sdks/analytics/MetricorAnalytics.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"

namespace sdktest {

constexpr const char* kDef = R"({"$type": "TamrikBrisalDef",
  "androidConf": {"gameId": "%GAMEID%"}, "iosConf": {"gameId": "2"},
  "maxNoAdsGames": 2, "minDelayBetweenAds": 60,
  "privacyPolicyUrl": "%PRIVACY%", "privacyHost": "www.tamrik-games.example", "showTimeoutMargin": 4})";

// A value such as "#ads" names the component with that $id. Adapter, counters and provider all
// take defs/Def.json, so the one definition Load writes steers all three.
constexpr const char* kScene = R"({"objects": [
  {"name": "Facade", "components": [{"$type": "MetaBrisal", "source": "#adapter"}]},
  {"name": "Adapter", "components": [
    {"$type": "TamrikBrisalAdapter", "$id": "adapter", "cohortProvider": "#cohorts",
     "tamrikAdsController": "#ads", "tamrikAdsFrequenciesManager": "#freq", "tamrikBrisalDef": "defs/Def.json"},
    {"$type": "TamrikAdsController", "$id": "ads", "provider": "#provider"},
    {"$type": "TamrikAdsFrequenciesManager", "$id": "freq", "tamrikBrisalDef": "defs/Def.json"},
    {"$type": "TamrikPellorAdsProvider", "$id": "provider", "tamrikBrisalDef": "defs/Def.json"},
    {"$type": "ToolkitABCohortProvider", "$id": "cohorts", "cohortsDef": "defs/Cohorts.json"}
  ]}
]})";

// Replaces the first match only and returns the text unchanged when there is none; s is a copy, so
// the template can be filled again for the next load.
inline std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

class SdkSceneTest : public ::testing::Test {
 protected:
  // The data folder is set before the reload so that the preferences come from this test's own
  // folder and not from an earlier test.
  void SetUp() override {
    game::RegisterGameTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    engine::PersistentDataFolder::Set(data.Path());
    engine::Preferences::Reload();
    Metricor::MetricorAnalytics::Initialize();
    SetAds(PellorAds::AdsMode::Finished, 2);
    content.Write("defs/Cohorts.json", R"({"$type": "ABCohortsDef", "cohortPercentageChance": 0.5, "cohorts": ["A"]})");
    content.Write("scenes/sdk.json", kScene);
  }
  // The engine goes before the database because its scene's components refer to definitions the
  // database loaded.
  void TearDown() override {
    loop.reset();
    db.reset();
  }
  // Starts from default settings, so a call changes mode and length and puts everything else back.
  // The settings are static and outlive a test, which is why SetUp sets them each time.
  void SetAds(PellorAds::AdsMode mode, float seconds) {
    PellorAds::AdsStandInSettings s;
    s.mode = mode;
    s.showSeconds = seconds;
    PellorAds::Advertisement::Configure(s);
  }
  /// Loads the scene and runs a few frames, so that the network has initialized.
  void Load(const std::string& gameId = "4512873",
            const std::string& privacy = "https://www.tamrik-games.example/privacy/") {
    content.Write("defs/Def.json", Replace(Replace(kDef, "%GAMEID%", gameId), "%PRIVACY%", privacy));
    // A test that loads twice resets loop first; while loop is set, the old database stays and the
    // scene is loaded into the same engine again.
    if (!loop) {
      // A fresh database reads the definitions written for this load.
      db.reset();
      loop = std::make_unique<engine::Engine>();
      db = std::make_unique<engine::AssetDatabase>(content.Path());
    }
    std::string error;
    // A failed ASSERT leaves only Load, not the test, which then goes on with the pointers as they
    // were.
    ASSERT_TRUE(db->LoadScene("scenes/sdk.json", loop->scene(), &error)) << error;
    engine::GameObject* adapterObject = loop->scene().Find("Adapter");
    ASSERT_NE(adapterObject, nullptr);
    adapter = adapterObject->GetComponent<TAMRIK::TamrikBrisal::TamrikBrisalAdapter>();
    provider = adapterObject->GetComponent<TAMRIK::TamrikBrisal::Ads::TamrikPellorAdsProvider>();
    frequencies = adapterObject->GetComponent<TAMRIK::TamrikBrisal::Ads::TamrikAdsFrequenciesManager>();
    facade = loop->scene().Find("Facade")->GetComponent<TAMRIK::MetaBrisal>();
    Frames(10);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop->Step(1.0f / 60);
  }
  // The extra frame carries the clock past the asked time: 5.5 s gives 330 + 1 = 331 frames, about
  // 5.52 s.
  void Seconds(float s) { Frames(static_cast<int>(s * 60) + 1); }

  testsupport::LogCapture logs;
  testsupport::TempDir data;
  testsupport::TempDir content;
  std::unique_ptr<engine::AssetDatabase> db;
  std::unique_ptr<engine::Engine> loop;
  // The scene owns the components, so these four pointers are stale after loop.reset() until the
  // next Load.
  TAMRIK::MetaBrisal* facade = nullptr;
  TAMRIK::TamrikBrisal::TamrikBrisalAdapter* adapter = nullptr;
  TAMRIK::TamrikBrisal::Ads::TamrikPellorAdsProvider* provider = nullptr;
  TAMRIK::TamrikBrisal::Ads::TamrikAdsFrequenciesManager* frequencies = nullptr;
};

}  // namespace sdktest
