// Runs on a level made of one sweeping-bar section, as a user plays them: without input the bar
// ends the run, a hold at the right moment gets the runner past it, and the trace shows what
// the hold does to the obstacles' time ratio and the energy reserve. The built-in player gets
// through a level of every obstacle section, enemies' pooled bullets included.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerProcess.h"

using e2e::RunRunner;
using e2e::Slurp;
using testsupport::TempDir;

namespace {

// The tuning of the built-in definition the checks below rely on.
constexpr float kHoldRatio = 0.2f;     // ratioInputDownObstacle
constexpr float kEnergyDrain = 0.35f;  // speedDecrease, per second
constexpr float kFrame = 1.0f / 60.0f;

/// A copy of the built-in content whose only level is the given sections (by default the first
/// sweeping-bar section) between the initial and final sections.
void CopyAssetsWithObstacleLevel(const TempDir& dir,
                                 const std::string& sections = "\"templates/sections/Obstacle_00.json\"") {
  std::filesystem::copy(RUNNER_ASSETS, dir.File("assets"), std::filesystem::copy_options::recursive);
  std::string def = Slurp(dir.File("assets/defs/CoreDef.json"));
  const auto begin = def.find("\"levels\"");
  const auto end = def.find("\"initialSection\"");
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  def.replace(begin, end - begin,
              R"("levels": [{"levelCount": 1, "sectionCount": 3, "randomDiffPool": [{"element": 0, "weight": 1}],
              "forcedSections": [)" +
                  sections + "]}],\n");
  dir.Write("assets/defs/CoreDef.json", def);
}

struct TraceFrame {
  float time = 0;
  std::string state;
  float ratio = 1;
  float energy = 1;
  std::string touch;  // the first finger's phase, empty without one
};

std::vector<TraceFrame> ReadTrace(const std::string& path) {
  std::vector<TraceFrame> frames;
  std::istringstream lines(Slurp(path));
  const std::regex form(
      R"xx("time":([0-9.]+),"state":"([A-Z_]+)","ratio":([0-9.]+),"energy":([0-9.]+),"touch":(?:"([A-Z]+)"|null))xx");
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (!std::regex_search(line, m, form)) continue;
    frames.push_back({std::stof(m[1]), m[2], std::stof(m[3]), std::stof(m[4]), m[5]});
  }
  return frames;
}

e2e::RunResult RunScript(const TempDir& dir, const std::string& script, float seconds) {
  dir.Write("script.txt", script);
  return RunRunner({"--headless", "--seconds", std::to_string(seconds), "--script", dir.File("script.txt"), "--assets",
                    dir.File("assets"), "--data-dir", dir.File("data"), "--log", dir.File("run.log"), "--trace",
                    dir.File("trace.jsonl")},
                   dir);
}

}  // namespace

TEST(ObstacleRun, WithoutInputTheSweepingBarEndsTheRun) {
  TempDir dir;
  CopyAssetsWithObstacleLevel(dir);
  auto r = RunScript(dir, "start\nwait 12\n", 12);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string log = Slurp(dir.File("run.log"));
  EXPECT_NE(log.find("GAME OVER"), std::string::npos) << log;
  EXPECT_EQ(log.find("VICTORY"), std::string::npos) << log;
}

TEST(ObstacleRun, AHoldAsTheRunnerReachesTheBarGetsItThrough) {
  TempDir dir;
  CopyAssetsWithObstacleLevel(dir);
  auto r = RunScript(dir, "start\nwait 3.45\nhold 1.7\nwait 8\n", 12);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string log = Slurp(dir.File("run.log"));
  EXPECT_NE(log.find("VICTORY"), std::string::npos) << log;
  EXPECT_EQ(log.find("GAME OVER"), std::string::npos) << log;
}

TEST(ObstacleRun, TheTraceShowsTheHoldRatioTheDrainAndTheReturnAfterRelease) {
  TempDir dir;
  CopyAssetsWithObstacleLevel(dir);
  auto r = RunScript(dir, "start\nwait 3.45\nhold 1.7\nwait 8\n", 12);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<TraceFrame> frames = ReadTrace(dir.File("trace.jsonl"));
  std::vector<const TraceFrame*> held;
  for (const TraceFrame& f : frames)
    if (f.state == "STARTED" && f.ratio < 1) held.push_back(&f);
  ASSERT_GT(held.size(), 60u) << "the hold slowed the obstacles for most of its 1.7 s";
  for (const TraceFrame* f : held) EXPECT_NEAR(f->ratio, kHoldRatio, 1e-4) << "at " << f->time;
  // The drain over the whole slowed stretch, measured between its first and last frames.
  const float span = held.back()->time - held.front()->time;
  EXPECT_NEAR((held.front()->energy - held.back()->energy) / span, kEnergyDrain, 0.02f);
  // After the release the ratio is 1 again from the next frames on, and the reserve refills.
  const float released = held.back()->time;
  bool sawNormalAfter = false;
  for (const TraceFrame& f : frames) {
    if (f.time <= released + 2 * kFrame || f.state != "STARTED") continue;
    EXPECT_EQ(f.ratio, 1.0f) << "at " << f.time;
    sawNormalAfter = true;
  }
  EXPECT_TRUE(sawNormalAfter);
  EXPECT_GT(frames.back().energy, held.back()->energy);
}

TEST(ObstacleRun, AHoldLongerThanTheReserveEndsWithTheRatioBackToOne) {
  TempDir dir;
  CopyAssetsWithObstacleLevel(dir);
  // From the start of the run: the reserve lasts 1 / 0.35 s, well within the 3.5 s hold.
  auto r = RunScript(dir, "start\nwait 0.2\nhold 3.5\n", 4);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<TraceFrame> frames = ReadTrace(dir.File("trace.jsonl"));
  // The reserve starts refilling in the frame it runs empty, so the trace shows its low point.
  const TraceFrame* lowest = nullptr;
  for (const TraceFrame& f : frames)
    if (f.state == "STARTED" && (!lowest || f.energy < lowest->energy)) lowest = &f;
  ASSERT_NE(lowest, nullptr);
  EXPECT_LT(lowest->energy, 0.02f) << "the reserve ran empty during the hold";
  EXPECT_LT(lowest->time, 3.3f);
  // The finger is still down until about 3.7 s; the ratio has climbed back to 1 by then.
  bool normalWhileHeld = false;
  for (const TraceFrame& f : frames)
    if (f.time > lowest->time && f.time < 3.6f && f.state == "STARTED" && f.ratio == 1.0f) normalWhileHeld = true;
  EXPECT_TRUE(normalWhileHeld);
}

TEST(ObstacleRun, AHoldBegunAsASectionEndsSlowsTimeFromTheFirstFrameTheNextSectionTakesTouches) {
  TempDir dir;
  const std::string bar = "\"templates/sections/Obstacle_00.json\"";
  CopyAssetsWithObstacleLevel(dir, bar + ", " + bar);
  // The first bar is held through and released (the reserve may then recharge); the finger
  // goes down again while the first bar's section is ending, and stays down past the
  // transition into the second.
  auto r = RunScript(dir, "start\nwait 3.45\nhold 1.7\nwait 2.5\nhold 1.8\n", 10);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<TraceFrame> frames = ReadTrace(dir.File("trace.jsonl"));
  std::size_t down = 0;
  for (std::size_t i = 0; i < frames.size() && !down; ++i)
    if (frames[i].time > 6 && frames[i].touch == "BEGAN") down = i;
  ASSERT_GT(down, 0u);
  ASSERT_EQ(frames[down].state, "SECTION_ENDING") << "at " << frames[down].time;
  std::size_t next = down;
  while (next < frames.size() && frames[next].state != "STARTED") ++next;
  ASSERT_LT(next, frames.size()) << "the second section started";
  ASSERT_FALSE(frames[next].touch.empty()) << "the finger is still down when it starts";
  int slowed = 0;
  auto held = [&](std::size_t i) { return !frames[i].touch.empty() && frames[i].touch != "ENDED"; };
  for (std::size_t i = next; i < frames.size() && held(i) && frames[i].state == "STARTED"; ++i) {
    EXPECT_NEAR(frames[i].ratio, kHoldRatio, 1e-4) << "at " << frames[i].time;
    ++slowed;
  }
  EXPECT_GT(slowed, 30);
}

TEST(ObstacleRun, AHoldAnywhereButOnTheDebugToggleSlowsTimeFromTheFrameAfterItBegan) {
  // Screen pixels of the 540 x 960 headless screen, origin bottom left; the hidden debug
  // toggle is the only control of the run screen, in the top left corner.
  struct Case {
    const char* where;
    int x, y;
    bool slows;
  };
  const Case cases[] = {
      {"centre", 270, 480, true},         {"bottom left", 20, 20, true}, {"bottom right", 520, 20, true},
      {"over the coins", 500, 920, true}, {"left edge", 20, 500, true},  {"top left", 20, 940, false},
  };
  std::string script = "start\nwait 0.5\n";
  for (const Case& c : cases) script += "hold 0.2 " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nwait 0.2\n";
  TempDir dir;
  CopyAssetsWithObstacleLevel(dir);
  auto r = RunScript(dir, script, 3.5f);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<TraceFrame> frames = ReadTrace(dir.File("trace.jsonl"));
  std::size_t next = 0;
  for (const Case& c : cases) {
    while (next + 1 < frames.size() && frames[next].touch != "BEGAN") ++next;
    ASSERT_LT(next + 1, frames.size()) << c.where;
    ASSERT_EQ(frames[next].state, "STARTED") << c.where;
    // The down itself does not slow; the first held frame does.
    EXPECT_EQ(frames[next].ratio, 1.0f) << c.where;
    if (c.slows)
      EXPECT_NEAR(frames[next + 1].ratio, kHoldRatio, 1e-4) << c.where;
    else
      EXPECT_EQ(frames[next + 1].ratio, 1.0f) << c.where;
    ++next;
  }
}

// Every obstacle section, in three levels of a third of them each (so that they run side by side).
class BuiltInPlayerRun : public testing::TestWithParam<int> {};

TEST_P(BuiltInPlayerRun, GetsThroughEveryObstacleSectionOfItsThirdAtTheFirstAttempt) {
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(RUNNER_ASSETS) / "templates/sections")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Obstacle_", 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  ASSERT_GE(names.size(), 16u);
  const std::size_t third = (names.size() + 2) / 3;
  const std::size_t first = third * static_cast<std::size_t>(GetParam());
  std::string sections;
  for (std::size_t i = first; i < std::min(first + third, names.size()); ++i)
    sections += (sections.empty() ? "\"" : ", \"") + std::string("templates/sections/") + names[i] + "\"";

  TempDir dir;
  CopyAssetsWithObstacleLevel(dir, sections);
  auto r = RunRunner({"--headless", "--autoplay", "--seed", "5", "--seconds", "90", "--assets", dir.File("assets"),
                      "--data-dir", dir.File("data"), "--log", dir.File("run.log")},
                     dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string log = Slurp(dir.File("run.log"));
  EXPECT_NE(log.find("VICTORY"), std::string::npos) << log;
  EXPECT_EQ(log.find("GAME OVER"), std::string::npos) << log;
  // Bullets in flight when their section goes are handed back to the pools, not destroyed.
  EXPECT_EQ(log.find("destroyed whereas not ready"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(ObstacleRun, BuiltInPlayerRun, testing::Values(0, 1, 2));
