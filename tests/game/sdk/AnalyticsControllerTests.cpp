// The analytics controller's level names, the score it hands to the facade, and its run
// listeners ending with it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "game/app/AppController.h"
#include "game/core/run/CoreController.h"
#include "game/sdk/AnalyticsController.h"
#include "sdks/analytics/MetricorAnalytics.h"
#include "support/LogCapture.h"
#include "support/MainDatabase.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"

namespace {

// Checks how numbers leave the analytics controller. The score test calls a static function and
// needs no engine, while the level test links analytics to the app and the app to the core by hand
// and reads the name without stepping a frame.
TEST(AnalyticsController, TheScoreKeepsItsLowThirtyTwoBitsAsASignedValue) {
  struct Case {
    std::int64_t score;
    float expected;
  };
  // Only the low 32 bits count: 2^32 + 5 leaves 5, 2^31 sets just the sign bit, and 2^33 - 1
  // leaves all ones, which is -1.
  const Case cases[] = {{0, 0.0f},
                        {12, 12.0f},
                        {(std::int64_t{1} << 32) + 5, 5.0f},
                        {std::int64_t{1} << 31, -2147483648.0f},
                        {-1, -1.0f},
                        {(std::int64_t{1} << 33) - 1, -1.0f}};
  for (const Case& c : cases) EXPECT_EQ(AnalyticsController::ScoreForFacade(c.score), c.expected) << c.score;
}

/// A run with its app controller on one object and the analytics controller on another.
struct AnalyticsScene {
  testsupport::LogCapture logs;
  engine::Engine loop;
  engine::GameObject& game = loop.scene().CreateGameObject("Game");
  CoreController& core = game.AddComponent<CoreController>();
  AppController& app = game.AddComponent<AppController>();
  engine::GameObject& analyticsObject = loop.scene().CreateGameObject("Analytics");
  AnalyticsController& analytics = analyticsObject.AddComponent<AnalyticsController>();
  AnalyticsScene() {
    app.coreGame = &core;
    analytics.app = &app;
  }
};

TEST(AnalyticsController, TheLevelNameCountsFromOne) {
  AnalyticsScene s;
  s.core.CurrentLevelIdx = 0;
  EXPECT_EQ(s.analytics.GetLevelTrackingIndex(), "1");
  s.core.CurrentLevelIdx = std::int64_t{5000000000};
  EXPECT_EQ(s.analytics.GetLevelTrackingIndex(), "5000000001");
}

// The run outlives the controller when its object is destroyed first (a scene torn down in
// any order): the run's events must then not reach the freed controller.
TEST(AnalyticsController, ARunEndingAfterTheControllerIsGoneDoesNotReachIt) {
  AnalyticsScene s;
  for (int i = 0; i < 3; ++i) s.loop.Step(1.0f / 60);  // the controller's first frame subscribes it

  const std::size_t listening = s.core.onGameOver.RuntimeListenerCount();
  engine::DestroyImmediate(s.analyticsObject);
  EXPECT_EQ(s.core.onGameOver.RuntimeListenerCount(), listening - 1);
  s.core.onGameOver.Invoke();
  s.core.onGameStarted.Invoke();
  s.core.onGameWon.Invoke();
}

TEST(AnalyticsController, TheBuildStringIsTheVersionAssetsMajorAndMinor) {
  // A version the built content would never hold, so only the asset can give it.
  testsupport::LogCapture logs;
  engine::RegisterEngineTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  testsupport::TempDir content;
  content.Write("Version.json", R"({"$type": "VersionData", "VersionMajor": 3, "VersionMinor": 17, "VersionBuild": 42,)"
                                R"( "CloudBuildNumber": 0, "Branch": "b", "CommitId": "c"})");
  testsupport::MainDatabase db(content.Path(), content.Path());
  {
    engine::Engine loop;
    engine::GameObject& go = loop.scene().CreateGameObject("Game");
    auto& core = go.AddComponent<CoreController>();
    auto& app = go.AddComponent<AppController>();
    app.coreGame = &core;
    go.AddComponent<AnalyticsController>().app = &app;
    loop.Step(1.0f / 60);
  }
  EXPECT_EQ(Metricor::MetricorAnalytics::Build(), "3.17");
}

}  // namespace
