// The level checker as a designer runs it: a table on stdout, the JSON report in the data
// folder, status 0 when everything was passed and 2 for a range that is not one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RunnerProcess.h"
#include "support/TempDir.h"

using e2e::RunResult;
using e2e::RunRunner;
using e2e::Slurp;

// Has the runner play a range of levels by itself, then compares its printed progress and the rows
// of its JSON report with limits a playable level should meet. The second test repeats this with
// taps as the control, and the last gives ranges that must be refused. The seed is fixed for the
// runs that play levels.
TEST(LevelCheck, TheFirstLevelsArePlayedOnceEachAndReported) {
  testsupport::TempDir dir;
  const RunResult r = RunRunner({"--check-levels", "1-2", "--seed", "11", "--data-dir", dir.Path()}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("level 1 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("level 2 "), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("check: level 2 passed (2 done)"), std::string::npos) << r.err;
  const nlohmann::json report = nlohmann::json::parse(Slurp(dir.File("level-check.json")));
  // The row count is pinned because the loop below would also pass on an empty or shortened
  // report.
  ASSERT_EQ(report.size(), 2u);
  for (const auto& row : report) {
    EXPECT_TRUE(row["passed"].get<bool>());
    EXPECT_GT(row["duration"].get<double>(), 10.0);
    EXPECT_GT(row["timeToFirstObstacle"].get<double>(), 0.0);
    EXPECT_GT(row["heldFraction"].get<double>(), 0.0) << "every level needs a hold somewhere";
    // Full energy is 1, so a lowest value below it shows that the holds really drained some.
    EXPECT_LT(row["lowestEnergy"].get<double>(), 1.0);
    EXPECT_GE(row["tightestMargin"].get<double>(), 0.0);
    EXPECT_TRUE(row["hardestSection"].is_string());
    EXPECT_GE(row["shortestWarning"].get<double>(), 1.5) << "a hazard met the runner too soon after it came in sight";
    EXPECT_TRUE(row["warningSection"].is_string());
  }
}

TEST(LevelCheck, WithTapToSlowTheBuiltInPlayerTapsAndTheLevelsStillPass) {
  testsupport::TempDir dir;
  const RunResult r =
      RunRunner({"--check-levels", "1-3", "--tap-to-slow", "--seed", "11", "--data-dir", dir.Path()}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json report = nlohmann::json::parse(Slurp(dir.File("level-check.json")));
  ASSERT_EQ(report.size(), 3u);
  for (const auto& row : report) {
    EXPECT_TRUE(row["passed"].get<bool>()) << row.dump();
    // The row names the control used, which proves that the option reached the built-in player;
    // the held fraction then shows that its taps had an effect.
    EXPECT_EQ(row["control"], "taps");
    EXPECT_GT(row["heldFraction"].get<double>(), 0.0) << "the taps did slow time";
  }
}

TEST(LevelCheck, ABadRangeStopsWithStatusTwo) {
  testsupport::TempDir dir;
  // One number below the first level, one range that runs backwards and one whose start is not a
  // number.
  for (const char* range : {"0", "5-3", "x-2"}) {
    const RunResult r = RunRunner({"--check-levels", range, "--data-dir", dir.Path()}, dir);
    EXPECT_EQ(r.exitCode, 2) << range;
    EXPECT_NE(r.err.find("--check-levels expects N or FROM-TO"), std::string::npos) << r.err;
  }
}
