// A run plays out the same whatever the display's frame rate: the game decides in fixed 1/60 s
// frames, so 30 frames a second (battery mode) and 60 give the same trace, outcome and score.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "RunnerProcess.h"

using e2e::RunRunner;
using e2e::Slurp;
using testsupport::TempDir;

namespace {

struct Played {
  std::string trace;
  std::string saved;
  std::string analytics;
};

Played Play(const std::vector<std::string>& how, const std::vector<std::string>& rate, const TempDir& dir,
            const std::string& name) {
  std::vector<std::string> args = {
      "--headless", "--seed", "11", "--data-dir", dir.File(name), "--trace", dir.File(name + ".jsonl")};
  args.insert(args.end(), how.begin(), how.end());
  args.insert(args.end(), rate.begin(), rate.end());
  const auto r = RunRunner(args, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The events without their wall-clock time and session id, which differ between any two runs.
  const std::regex clock(R"("time":"[^"]*",|,"session":"[^"]*")");
  return {Slurp(dir.File(name + ".jsonl")), Slurp(dir.File(name) + "/saveddata.json"),
          std::regex_replace(Slurp(dir.File(name) + "/analytics.jsonl"), clock, "")};
}

}  // namespace

TEST(FrameRate, TheSameInputPlaysTheSameRunAtSixtyAndAtThirtyFramesASecond) {
  struct Case {
    const char* what;
    std::string script;  // empty: the built-in player
    const char* seconds;
  };
  // Holds that slow the obstacles past two sections, empty the energy and lose the run with a
  // score of 13; the built-in player's first level, won with a score.
  const std::vector<Case> cases = {
      {"script", "start\nwait 0.7\nhold 1.3\nwait 0.45\nhold 2.2 300 900\nmove 500 900\nwait 9\n", "15"},
      {"autoplay", "", "45"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> how = {"--seconds", c.seconds};
    if (c.script.empty()) {
      how.push_back("--autoplay");
    } else {
      dir.Write("script.txt", c.script);
      how.insert(how.end(), {"--script", dir.File("script.txt")});
    }
    const Played sixty = Play(how, {}, dir, "sixty");
    const Played thirty = Play(how, {"--fps", "30"}, dir, "thirty");
    const Played battery = Play(how, {"--battery"}, dir, "battery");
    ASSERT_FALSE(sixty.trace.empty()) << c.what;
    ASSERT_NE(sixty.analytics.find(R"(,"score":)"), std::string::npos) << c.what << ": the run ends";
    // Frame by frame: every game frame's state, ratio, energy, touch and runner position.
    EXPECT_EQ(thirty.trace, sixty.trace) << c.what;
    EXPECT_EQ(battery.trace, sixty.trace) << c.what;
    // The outcome and the score as the game kept them, and the progression it reported.
    EXPECT_EQ(thirty.saved, sixty.saved) << c.what;
    EXPECT_EQ(thirty.analytics, sixty.analytics) << c.what;
  }
}

TEST(FrameRate, BatteryModeSaysWhoTurnedItOn) {
  TempDir dir;
  const auto r = RunRunner(
      {"--headless", "--battery", "--frames", "10", "--data-dir", dir.File("data"), "--log", dir.File("run.log")}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(Slurp(dir.File("run.log")).find("INFO Battery mode on: --battery"), std::string::npos);
}
