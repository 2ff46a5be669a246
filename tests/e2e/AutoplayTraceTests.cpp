// The built-in player's whole first level, headless with a fixed seed, frame by frame against a
// recorded trace: engine work that should only make frames cheaper (culling, cached placements,
// skipped collision tests) must leave every state, time ratio, energy and runner position as
// they were. RUNNER_UPDATE_GOLDEN=1 records the trace again after a deliberate change of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerProcess.h"

namespace fs = std::filesystem;
using e2e::RunRunner;
using e2e::Slurp;
using testsupport::TempDir;

namespace {

const fs::path kGolden = fs::path(__FILE__).parent_path() / "golden" / "autoplay-trace.jsonl";

// Every tenth frame and every frame whose state differs from the frame before: small enough to
// keep, and a run that drifts shows in the positions or in when a state begins.
std::vector<std::string> KeptLines(const std::string& trace) {
  std::vector<std::string> kept;
  std::istringstream lines(trace);
  const std::regex form(R"xx("frame":([0-9]+).*"state":"([A-Z_]+)")xx");
  std::string line, previousState;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (!std::regex_search(line, m, form)) continue;
    const long long frame = std::stoll(m[1]);
    if (frame % 10 == 0 || m[2] != previousState) kept.push_back(line);
    previousState = m[2];
  }
  return kept;
}

}  // namespace

TEST(AutoplayTrace, TheFirstLevelPlaysAsRecorded) {
  TempDir dir;
  // 45 s: the menu, the whole first level with its six sections, the victory and the start of
  // the second level.
  auto r = RunRunner({"--headless", "--autoplay", "--seed", "11", "--seconds", "45", "--data-dir", dir.File("data"),
                      "--log", dir.File("run.log"), "--trace", dir.File("trace.jsonl")},
                     dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> actual = KeptLines(Slurp(dir.File("trace.jsonl")));
  ASSERT_FALSE(actual.empty());
  if (std::getenv("RUNNER_UPDATE_GOLDEN")) {
    std::ofstream out(kGolden, std::ios::binary);
    for (const std::string& line : actual) out << line << '\n';
  }
  std::ifstream in(kGolden, std::ios::binary);
  ASSERT_TRUE(in) << kGolden << " is missing (RUNNER_UPDATE_GOLDEN=1 writes it)";
  std::vector<std::string> expected;
  for (std::string line; std::getline(in, line);) expected.push_back(line);
  // The first difference says where the run left the recorded one.
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
    ASSERT_EQ(actual[i], expected[i]) << "kept line " << i;
  EXPECT_EQ(actual.size(), expected.size());
  EXPECT_NE(Slurp(dir.File("run.log")).find(R"("status":"complete","names":["level_1"])"), std::string::npos)
      << "the first level is won";
}
