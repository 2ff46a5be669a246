// A designer's loop end to end: a watched session plays a copied section, the section is edited
// on disk while it plays, and the edit takes effect in the restarted run; a broken edit is
// refused and the run goes on. The watched check runs again on a save.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "RunnerProcess.h"

using e2e::BackgroundRunner;
using e2e::Slurp;
using nlohmann::json;
using testsupport::TempDir;

namespace {

namespace fs = std::filesystem;

constexpr const char* kSection = "templates/sections/Obstacle_00.json";

/// The shipped content, copied where a test may edit it.
std::string CopyContent(const TempDir& dir) {
  const std::string copy = dir.File("content");
  fs::copy(RUNNER_ASSETS, copy, fs::copy_options::recursive);
  return copy;
}

/// Saves text over a content file as an editor does: written beside it, renamed over it.
void Save(const std::string& content, const std::string& path, const std::string& text) {
  const std::string target = content + "/" + path;
  {
    std::ofstream out(target + ".new", std::ios::binary);
    out << text;
  }
  fs::rename(target + ".new", target);
}

/// The section with its sweeping bar's one pass taking seconds instead of 0.6: it stays at the
/// side of the path while the runner goes by.
std::string SlowSweeper(const std::string& content) {
  json section = json::parse(Slurp(content + "/" + kSection));
  bool found = false;
  for (json& child : section["children"])
    if (child.value("name", "") == "Sweeper0") {
      child["components"][0]["moveDuration"] = 1000;
      found = true;
    }
  EXPECT_TRUE(found) << "the section's sweeper is gone: update the test";
  return section.dump(2);
}

/// The states of the trace, one entry per run: a restarted game starts its frames at 1 again.
std::vector<std::vector<std::string>> RunsOfTrace(const std::string& path) {
  std::vector<std::vector<std::string>> runs;
  std::istringstream in(Slurp(path));
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) continue;  // a line being written
    if (runs.empty() || j["frame"].get<long>() == 1) runs.emplace_back();
    const std::string state = j["state"].get<std::string>();
    if (runs.back().empty() || runs.back().back() != state) runs.back().push_back(state);
  }
  return runs;
}

bool Has(const std::vector<std::string>& states, const std::string& state) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

}  // namespace

TEST(ContentWatch, AnEditedSectionTakesEffectInTheRestartedRunAndABrokenEditIsRefused) {
  TempDir dir;
  const std::string content = CopyContent(dir);
  const std::string log = dir.File("run.log"), trace = dir.File("trace.jsonl");
  BackgroundRunner runner(
      {"--headless", "--dev", "--watch", "--section", "Obstacle_00", "--assets", content, "--frames", "960", "--seed",
       "11", "--data-dir", dir.File("data"), "--log", log, "--trace", trace},
      dir);
  // Without a finger on the screen the sweeping bar ends the run.
  ASSERT_TRUE(runner.WaitFor(
      [&] {
        auto r = RunsOfTrace(trace);
        return !r.empty() && Has(r[0], "GAME_OVER");
      },
      30))
      << runner.Err();

  // A value of the wrong kind: refused with the file, the place in it and the reason.
  std::string broken = Slurp(content + "/" + kSection);
  const std::size_t at = broken.find("\"moveDuration\": 0.6");
  ASSERT_NE(at, std::string::npos);
  broken.replace(at, std::string("\"moveDuration\": 0.6").size(), "\"moveDuration\": \"slow\"");
  Save(content, kSection, broken);
  ASSERT_TRUE(runner.WaitFor([&] { return Slurp(log).find("Content not reloaded") != std::string::npos; }, 10))
      << Slurp(log);
  const std::string logText = Slurp(log);
  EXPECT_NE(logText.find("ERROR Content not reloaded: templates/sections/Obstacle_00.json: at "
                         "/children/6/components/0/moveDuration: "),
            std::string::npos)
      << logText;
  EXPECT_NE(logText.find("playing on with the last good content"), std::string::npos);
  // The editor's temporary file, renamed away, is no change of the content.
  EXPECT_NE(logText.find("INFO Content changed: templates/sections/Obstacle_00.json\n"), std::string::npos) << logText;
  // The game plays on: frames keep coming, on the same run.
  const std::size_t framesAtRefusal = Slurp(trace).size();
  ASSERT_TRUE(runner.WaitFor([&] { return Slurp(trace).size() > framesAtRefusal + 1000; }, 5));
  EXPECT_EQ(RunsOfTrace(trace).size(), 1u);

  // A good edit: the run restarts on the section, and now gets through it.
  Save(content, kSection, SlowSweeper(content));
  ASSERT_TRUE(runner.WaitFor([&] { return Slurp(log).find("INFO Content reloaded: ") != std::string::npos; }, 10))
      << Slurp(log);
  EXPECT_EQ(runner.Wait(40), 0) << runner.Err();
  // The restarted game is a new one throughout: its ad network initializes again.
  const std::string after = Slurp(log).substr(Slurp(log).find("INFO Content reloaded: "));
  EXPECT_NE(after.find("Ads initialization complete"), std::string::npos) << after;
  const auto runs = RunsOfTrace(trace);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].front(), "STARTED") << "restarted straight into the run";
  EXPECT_TRUE(Has(runs[1], "WON"));
  EXPECT_FALSE(Has(runs[1], "GAME_OVER"));
  // The refusal is the session's one error.
  const std::string err = runner.Err();
  EXPECT_EQ(err.find("ERROR", err.find("ERROR") + 1), std::string::npos) << err;
}

TEST(ContentWatch, AWatchedCheckRunsAgainOnASave) {
  TempDir dir;
  const std::string content = CopyContent(dir);
  BackgroundRunner runner({"--check-sections", "Obstacle_00", "--watch", "--assets", content, "--seed", "11",
                           "--data-dir", dir.File("data")},
                          dir);
  const auto reports = [&] {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = runner.Out().find("report: ", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  ASSERT_TRUE(runner.WaitFor([&] { return reports() == 1; }, 60)) << runner.Err();
  const json first = json::parse(Slurp(dir.File("data/section-check.json")));
  Save(content, kSection, SlowSweeper(content));
  ASSERT_TRUE(runner.WaitFor([&] { return reports() == 2; }, 60)) << runner.Err();
  const json second = json::parse(Slurp(dir.File("data/section-check.json")));
  runner.Stop();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  // The bar that needed a hold no longer does.
  EXPECT_GT(first[0]["heldFraction"].get<double>(), 0.0);
  EXPECT_EQ(second[0]["heldFraction"].get<double>(), 0.0);
  EXPECT_NE(runner.Err().find("check: watching "), std::string::npos);
}
