// The level checker: the summary of a recorded run (time gaps to obstacles, held share, lowest
// energy) and whole checks over small sections, passable or not.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/LevelChecker.h"
#include "game/autoplay/RunRecorder.h"
#include "game/core/run/RunScene.h"

namespace {

// A runner at 10 units a second sampled every 0.1 s for 3 s.
RunRecorder SteadyRun() {
  RunRecorder r;
  r.Begin();
  for (int i = 0; i <= 30; ++i) {
    const float t = 0.1f * static_cast<float>(i);
    r.AddRunner(t, 10 * t, i >= 10 && i < 20 ? 0.2f : 1.0f, 1.0f - 0.01f * static_cast<float>(i), 0.1f);
  }
  return r;
}

}  // namespace

TEST(RunRecorder, TheMarginIsTheTimeGapBetweenTheBodyOnAStretchAndAnObstacleBlockingIt) {
  struct Case {
    const char* what;
    float blockTime, from, to;
    float margin, firstContact;
  };
  // With a body half depth of 1 the runner covers 10 from t = 0.9 ([8, 10]) to t = 1.1 ([10, 12]).
  // Between samples the runner moves steadily, so a stretch it reaches mid-sample gives a
  // margin finer than the samples: it reaches 10.5 at t = 0.95 and leaves 10.25 at t = 1.125.
  const Case cases[] = {
      {"blocked while the runner is on it", 1.0f, 10, 10, 0.0f, 0.9f},
      {"left 0.4 s before the runner arrives", 0.5f, 10, 10, 0.4f, 0.9f},
      {"arrives 0.6 s after the runner left", 1.7f, 10, 10, 0.6f, 0.9f},
      {"left 0.03 s before the runner arrives between samples", 0.92f, 10.5f, 10.5f, 0.03f, 0.95f},
      {"arrives 0.005 s after the runner left between samples", 1.13f, 10.25f, 10.25f, 0.005f, 0.925f},
  };
  for (const Case& c : cases) {
    RunRecorder r = SteadyRun();
    r.AddBlock(1, "Bar", c.blockTime, c.from, c.to);
    const RunSummary s = r.Summarize(1.0f);
    EXPECT_NEAR(s.tightestMargin, c.margin, 1e-4f) << c.what;
    EXPECT_EQ(s.hardestSection, "Bar") << c.what;
    EXPECT_NEAR(s.timeToFirstObstacle, c.firstContact, 1e-4f) << c.what;
  }
}

TEST(RunRecorder, TheClosestObstacleNamesTheHardestSectionAndStretchesNeverReachedDoNotCount) {
  RunRecorder r = SteadyRun();
  r.AddBlock(1, "Easy", 0.2f, 20, 20.5f);   // the body reaches 20 at t = 1.9: gap 1.7 s
  r.AddBlock(2, "Tight", 1.45f, 15, 15);    // the body covers 15 from t = 1.4 to 1.6: gap 0
  r.AddBlock(3, "Beyond", 2.9f, 500, 501);  // the run ends long before
  const RunSummary s = r.Summarize(1.0f);
  EXPECT_EQ(s.tightestMargin, 0.0f);
  EXPECT_EQ(s.hardestSection, "Tight");
  EXPECT_NEAR(s.timeToFirstObstacle, 1.4f, 1e-4f);
  EXPECT_NEAR(s.duration, 3.0f, 1e-4f);
  EXPECT_NEAR(s.heldFraction, 1.0f / 3.0f, 1e-3f);  // 10 of 30 samples of 0.1 s slowed
  EXPECT_NEAR(s.lowestEnergy, 0.7f, 1e-4f);
}

TEST(RunRecorder, ARunWithoutObstaclesHasNoMarginAndNoFirstObstacle) {
  const RunSummary s = SteadyRun().Summarize(0.5f);
  EXPECT_TRUE(std::isinf(s.tightestMargin));
  EXPECT_LT(s.timeToFirstObstacle, 0);
  EXPECT_TRUE(s.hardestSection.empty());
}

TEST(RunRecorder, TheWarningIsTheTimeFromFirstSightToTheBodyFirstReachingAStretchTheObstacleBlocks) {
  // With a body half depth of 1 the body first reaches 10 at t = 0.9 and 20 at t = 1.9.
  RunRecorder r = SteadyRun();
  r.AddSeen(1, 0.2f);
  r.AddSeen(1, 0.5f);  // only the first sighting counts
  r.AddBlock(1, "Early", 2.5f, 10, 10);
  r.AddBlock(1, "Early", 0.3f, 20, 20);  // a later stretch does not lengthen the warning
  r.AddSeen(2, 1.0f);
  r.AddBlock(2, "Late", 1.0f, 20, 20);
  RunSummary s = r.Summarize(1.0f);
  EXPECT_NEAR(s.shortestWarning, 0.7f, 1e-4f);  // obstacle 1: seen at 0.2, reachable at 0.9
  EXPECT_EQ(s.warningSection, "Early");

  r.AddBlock(3, "Unseen", 0.0f, 15, 15);  // never in view: no warning at all
  r.AddSeen(4, 2.5f);
  r.AddBlock(4, "SeenAfter", 2.5f, 12, 12);  // first seen after the body reached it: none either
  s = r.Summarize(1.0f);
  EXPECT_EQ(s.shortestWarning, 0.0f);
  EXPECT_TRUE(s.warningSection == "Unseen" || s.warningSection == "SeenAfter") << s.warningSection;

  // An obstacle seen but whose stretch the body never reached gives no warning figure.
  RunRecorder unreached = SteadyRun();
  unreached.AddSeen(5, 0.0f);
  unreached.AddBlock(5, "Beyond", 1.0f, 500, 501);
  EXPECT_TRUE(std::isinf(unreached.Summarize(1.0f).shortestWarning));
}

TEST(LevelChecker, PlaysEverySectionOnItsOwnAndReportsTheOneThatCannotBePassed) {
  struct World : runtest::RunWorld {
    runtest::GameScene g;
    CoreController* core = nullptr;
    void Build() {
      g = runtest::BuildGame(engine, content);
      core = g.core;
    }
  } w;
  Section& clear = w.content.Straight({.name = "Clear", .targets = {2, 4}});
  // A fixed wall across the path: slowing time cannot help.
  Section& wall = w.content.Straight({.name = "Wall", .obstacles = {6}});
  w.content.def.sections = {&clear, &wall};
  w.Build();
  ASSERT_NE(AutoPlayer::AddTo(w.engine.scene()), nullptr);
  LevelChecker* checker = LevelChecker::AddTo(w.engine.scene(), LevelChecker::SectionJobs(*w.core));
  ASSERT_NE(checker, nullptr);
  checker->maxAttempts = 2;
  // Each lost attempt saves a replay; the job's row names the last one.
  std::vector<std::string> losses;
  checker->saveLostReplay = [&](const std::string& job) {
    losses.push_back(job);
    return "replays/lost-" + std::to_string(losses.size()) + "-" + job + ".replay";
  };
  ASSERT_TRUE(w.RunUntil([&] { return checker->Done(); }, 300));

  const auto& results = checker->Results();
  ASSERT_EQ(results.size(), 5u);  // the two drawn sections, both turn pieces, the safe zone
  EXPECT_EQ(results[0].name, "Clear");
  EXPECT_TRUE(results[0].passed && results[0].firstAttempt);
  EXPECT_LT(results[0].run.timeToFirstObstacle, 0);
  EXPECT_EQ(results[1].name, "Wall");
  EXPECT_FALSE(results[1].passed);
  EXPECT_EQ(results[1].attempts, 2);
  EXPECT_EQ(results[1].run.tightestMargin, 0.0f);
  EXPECT_EQ(results[1].run.hardestSection, "Wall");
  // This world has no camera: the wall is never in view, so it gives no warning and fails that too.
  EXPECT_EQ(results[1].run.shortestWarning, 0.0f);
  EXPECT_EQ(results[1].run.warningSection, "Wall");
  EXPECT_FALSE(results[1].warned);
  EXPECT_TRUE(results[0].warned);  // nothing in the way, nothing to warn of
  EXPECT_EQ(losses, (std::vector<std::string>{"Wall", "Wall"}));
  EXPECT_EQ(results[1].lostReplay, "replays/lost-2-Wall.replay");
  EXPECT_EQ(results[0].lostReplay, "");
  for (std::size_t i = 2; i < results.size(); ++i) EXPECT_TRUE(results[i].passed) << results[i].name;
  EXPECT_FALSE(checker->AllPassed());
  // The report carries every row.
  const std::string json = checker->Json();
  EXPECT_NE(json.find("\"name\":\"Wall\",\"passed\":false"), std::string::npos) << json;
  EXPECT_NE(json.find("\"lostReplay\":\"replays/lost-2-Wall.replay\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"lostReplay\":null"), std::string::npos) << json;
  EXPECT_NE(checker->Table().find("Wall"), std::string::npos);
}
