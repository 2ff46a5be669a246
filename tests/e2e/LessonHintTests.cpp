// The first level's lesson as a scripted player meets it headless: holding early and long
// freezes the bar in the path and brings the release hint; letting go and holding again when
// the hold hint comes gets past it.
#include <gtest/gtest.h>

#include <string>

#include "RunnerProcess.h"

using e2e::RunRunner;
using e2e::Slurp;
using testsupport::TempDir;

namespace {

struct Played {
  std::string log;
  bool Has(const std::string& line) const { return log.find(line) != std::string::npos; }
  std::size_t At(const std::string& line) const { return log.find(line); }
};

// The run starts at once; the lesson's bar wakes about 2.8 s later, as the runner comes in.
Played Play(const std::string& script, const std::string& seconds) {
  TempDir dir;
  dir.Write("script.txt", script);
  auto r = RunRunner({"--headless", "--seconds", seconds, "--script", dir.File("script.txt"), "--data-dir",
                      dir.File("data"), "--log", dir.File("run.log")},
                     dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return {Slurp(dir.File("run.log"))};
}

}  // namespace

TEST(LessonHints, AnEarlyLongHoldFreezesTheBarInThePathAndGetsTheReleaseHint) {
  const Played p = Play("start\nwait 2.8\nhold 3\nwait 2\n", "8");
  EXPECT_TRUE(p.Has("Hint shown: hint_release_clear")) << p.log;
  EXPECT_TRUE(p.Has("Hint shown: energy gauge")) << "the gauge is named as it first drains";
  EXPECT_TRUE(p.Has("GAME OVER")) << "the bar stayed in the path";
  EXPECT_FALSE(p.Has("Hint shown: hint_hold_now")) << "the hold never stopped";
}

TEST(LessonHints, ReleasingAndHoldingAgainAtTheHoldHintGetsPastTheBar) {
  // 7 s: past the lesson's bar, before the next section's bar.
  const Played p = Play("start\nwait 2.8\nhold 1\nwait 0.6\nhold 1.5\nwait 2\n", "7");
  ASSERT_TRUE(p.Has("Hint shown: hint_release_clear")) << p.log;
  ASSERT_TRUE(p.Has("Hint shown: hint_hold_now")) << p.log;
  EXPECT_LT(p.At("Hint shown: hint_release_clear"), p.At("Hint shown: hint_hold_now"));
  EXPECT_TRUE(p.Has("Hint shown: hint_drag")) << "the second hold lasts long enough to show the drag";
  EXPECT_FALSE(p.Has("GAME OVER")) << p.log;
}
