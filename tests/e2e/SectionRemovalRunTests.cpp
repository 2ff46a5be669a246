// Levels 1 to 10 of the shipped content played by the built-in player in development mode:
// every completed section is removed only once the runner has left it and the camera sees
// none of it (development mode warns otherwise).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "RunnerProcess.h"

using e2e::RunRunner;
using e2e::Slurp;
using testsupport::TempDir;

namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace

TEST(SectionRemovalRun, TheFirstTenLevelsNeverRemoveASectionInSightOrUnderfoot) {
  TempDir dir;
  auto r = RunRunner({"--headless", "--autoplay", "--dev", "--seconds", "500", "--seed", "11", "--data-dir",
                      dir.File("data"), "--log", dir.File("run.log"), "--trace", dir.File("trace.jsonl")},
                     dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string log = Slurp(dir.File("run.log"));
  ASSERT_GE(Count(log, "INFO VICTORY\n"), 10) << "levels 1 to 10 were played";
  EXPECT_EQ(Count(log, "removed while the camera still sees it"), 0) << log;
  EXPECT_EQ(Count(log, "removed while the runner stands on it"), 0) << log;

  // Sections were removed all along: count the frames that enter a section transition.
  std::istringstream trace(Slurp(dir.File("trace.jsonl")));
  std::string line;
  bool inTransition = false;
  int transitions = 0;
  while (std::getline(trace, line)) {
    const bool now = line.find("\"state\":\"SECTION_TRANSITION\"") != std::string::npos;
    if (now && !inTransition) ++transitions;
    inTransition = now;
  }
  EXPECT_GE(transitions, 10 * 5);
}
