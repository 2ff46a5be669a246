// Whole runs as a user sees them: the built-in player wins the first level and the progress
// file holds the next level index; a damaged progress file is kept aside; a seed repeats a
// session exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "RunnerProcess.h"

using e2e::RunRunner;
using e2e::Slurp;
using testsupport::TempDir;

TEST(RunProgress, AutoplayWinsTheFirstLevelAndSavesLevelIndexOne) {
  TempDir dir;
  // Long enough for the first level (won before 36 s), too short for the second (after 60 s).
  auto r = RunRunner({"--headless", "--autoplay", "--seconds", "48", "--data-dir", dir.File("data"), "--log",
                      dir.File("run.log"), "--seed", "11"},
                     dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string log = Slurp(dir.File("run.log"));
  EXPECT_NE(log.find("INFO Enter Game\n"), std::string::npos) << log;
  EXPECT_NE(log.find("INFO VICTORY\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("GAME OVER"), std::string::npos) << "no obstacle stands in the way yet";
  // Coins first (won during the run), then the level index, then the best score.
  const std::string saved = Slurp(dir.File("data/saveddata.json"));
  const std::regex form(
      R"(\{"inventory":\{"keys":\[\{"type":0,"id":""\},\{"type":11,"id":""\},\{"type":10,"id":""\}\],)"
      R"("values":\[[1-9][0-9]*,1,[1-9][0-9]*\]\},"vibrationEnabled":true,"audioEnabled":true\})");
  EXPECT_TRUE(std::regex_match(saved, form)) << saved;
}

TEST(RunProgress, ADamagedSaveIsKeptAsideAndTheGameStartsFresh) {
  for (const std::string& damaged :
       {std::string(R"({"inventory":{"keys":[{"type":11,"id":""}],"val)"), std::string("\x01\x02 not json at all")}) {
    TempDir dir;
    dir.Write("data/saveddata.json", damaged);
    auto r =
        RunRunner({"--headless", "--frames", "5", "--data-dir", dir.File("data"), "--log", dir.File("run.log")}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Slurp(dir.File("data/saveddata.json.unreadable-1")), damaged) << "the old bytes are kept";
    EXPECT_EQ(Slurp(dir.File("data/saveddata.json")),
              R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":true})");
    EXPECT_NE(Slurp(dir.File("run.log")).find("saveddata.json.unreadable-1"), std::string::npos)
        << "the log says where the old file went";
  }
}

TEST(RunProgress, TheSameSeedRepeatsASession) {
  std::string saved[2];
  for (int i = 0; i < 2; ++i) {
    TempDir dir;
    auto r =
        RunRunner({"--headless", "--autoplay", "--seconds", "40", "--seed", "5", "--data-dir", dir.File("data")}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    saved[i] = Slurp(dir.File("data/saveddata.json"));
  }
  EXPECT_EQ(saved[0], saved[1]);
  EXPECT_FALSE(saved[0].empty());
}
