// Whole headless runs through the revive offer: a built-in player that lets each level's first
// attempt run into an obstacle meets the game-over screen, and the advertising stand-in's show
// outcome (--ads) decides between the revive and the retry. The analytics file is checked too.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerProcess.h"

using e2e::RunRunner;
using e2e::Slurp;
using testsupport::TempDir;

namespace {

// The game's content with one more object in the scene: a built-in player whose first attempt
// of each level never touches the screen.
void WriteIdleFirstAttemptContent(const TempDir& dir) {
  const std::filesystem::path content = dir.File("assets");
  std::filesystem::copy(RUNNER_ASSETS, content, std::filesystem::copy_options::recursive);
  const std::string scenePath = (content / "scenes/game.json").string();
  nlohmann::ordered_json scene = nlohmann::ordered_json::parse(Slurp(scenePath));
  scene["objects"].push_back({{"name", "IdleFirstAttempt"},
                              {"components", {{{"$type", "AutoPlayer"}, {"app", "#app"}, {"idleAttempts", 1}}}}});
  dir.Write("assets/scenes/game.json", scene.dump(1));
}

struct AdsRun {
  e2e::RunResult result;
  std::string log;
  /// Progression events, and the death events beside them.
  std::vector<nlohmann::json> events;
  std::vector<nlohmann::json> deaths;
  std::vector<nlohmann::json> trace;
};

AdsRun RunWithAds(const TempDir& dir, const std::string& mode, const std::string& seconds, bool trace = false) {
  WriteIdleFirstAttemptContent(dir);
  std::vector<std::string> args{"--headless",
                                "--assets",
                                dir.File("assets"),
                                "--seconds",
                                seconds,
                                "--seed",
                                "11",
                                "--ads",
                                mode,
                                "--ads-seconds",
                                "5",
                                "--log",
                                dir.File("run.log"),
                                "--data-dir",
                                dir.File("data")};
  if (trace) {
    args.push_back("--trace");
    args.push_back(dir.File("trace.jsonl"));
  }
  AdsRun run;
  run.result = RunRunner(args, dir);
  run.log = Slurp(dir.File("run.log"));
  std::stringstream events(Slurp(dir.File("data/analytics.jsonl")));
  for (std::string line; std::getline(events, line);) {
    nlohmann::json j = nlohmann::json::parse(line);
    (j.value("event", "") == "death" ? run.deaths : run.events).push_back(std::move(j));
  }
  if (trace) {
    std::stringstream frames(Slurp(dir.File("trace.jsonl")));
    for (std::string line; std::getline(frames, line);) run.trace.push_back(nlohmann::json::parse(line));
  }
  return run;
}

/// Position of text in the log at or after from, npos when absent.
std::size_t Find(const std::string& log, const std::string& text, std::size_t from = 0) {
  return from == std::string::npos ? std::string::npos : log.find(text, from);
}

}  // namespace

TEST(AdsRun, AWatchedVideoRevivesAtTheLastStartMarkerAndTheLevelIsWon) {
  TempDir dir;
  const AdsRun run = RunWithAds(dir, "finished", "100", true);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  const std::size_t over = Find(run.log, "INFO GAME OVER\n");
  const std::size_t offer = Find(run.log, "INFO Autoplay: takes the revive offer", over);
  const std::size_t video = Find(run.log, "INFO TamrikBrisal : rewarded video Finished", offer);
  const std::size_t revive = Find(run.log, "INFO Autoplay: revive\n", video);
  const std::size_t won = Find(run.log, "INFO VICTORY\n", revive);
  ASSERT_NE(won, std::string::npos) << run.log;
  EXPECT_GT(Find(run.log, "GAME OVER", over + 15), won) << "the revived run is the one that wins";

  // While the video runs the game's clock stands: five seconds of frames at the same game time.
  int longestStill = 0, still = 0;
  std::size_t lastOver = 0;  // the last frame of the first game over
  for (std::size_t i = 1; i < run.trace.size(); ++i) {
    still = run.trace[i]["time"] == run.trace[i - 1]["time"] ? still + 1 : 0;
    longestStill = std::max(longestStill, still);
    if (run.trace[i]["state"] == "GAME_OVER" && (lastOver == 0 || lastOver == i - 1)) lastOver = i;
  }
  EXPECT_GE(longestStill, 290);
  // The revived runner stands at the start marker it passed, not at the level's start.
  ASSERT_GT(lastOver, 0u);
  ASSERT_LT(lastOver + 1, run.trace.size());
  const auto& dead = run.trace[lastOver]["runner"];
  const auto& revived = run.trace[lastOver + 1]["runner"];
  EXPECT_NE(revived, nlohmann::json::array({0.0, 0.0, 2.0}));
  EXPECT_NE(revived, dead);

  // Analytics: start, fail, the revive's new starts, then the win, all of level 1.
  ASSERT_GE(run.events.size(), 15u);
  auto names = [&](std::size_t i) { return run.events[i]["names"][0].get<std::string>(); };
  auto status = [&](std::size_t i) { return run.events[i]["status"].get<std::string>(); };
  const std::vector<std::string> triple{"level_1", "game", "level_1"};
  const std::vector<std::string> finish{"level_1", "game", "level_level_1"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(status(i), "start");
    EXPECT_EQ(names(i), triple[i]);
    EXPECT_EQ(status(3 + i), "fail");
    EXPECT_EQ(names(3 + i), finish[i]);
  }
  std::size_t i = 6;
  while (i < run.events.size() && status(i) == "start") {
    EXPECT_EQ(names(i), triple[(i - 6) % 3]) << i;
    ++i;
  }
  EXPECT_GE(i, 9u) << "the revive starts the run again";
  ASSERT_GE(run.events.size(), i + 3);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(status(i + k), "complete");
    EXPECT_EQ(names(i + k), finish[k]);
    EXPECT_EQ(run.events[i + k]["score"], run.events[i]["score"]);
  }

  // Each level's idle first attempt dies: the first death is level 1's, placed in the section
  // the runner stood in, on this content.
  ASSERT_GE(run.deaths.size(), 1u);
  const nlohmann::json& death = run.deaths[0];
  EXPECT_EQ(death["level"], 1);
  EXPECT_TRUE(death["section"].is_string() && !death["section"].get<std::string>().empty()) << death;
  EXPECT_GE(death["section_index"].get<int>(), 0) << death;
  EXPECT_NE(death["obstacle"], "Other") << death;
  EXPECT_EQ(death["distance"], death["z"]);
  EXPECT_GE(death["z"].get<float>(), -1.0f) << death;
  EXPECT_LE(std::abs(death["x"].get<float>()), 6.0f) << death;
  EXPECT_EQ(death["content"].get<std::string>().size(), 16u) << death;
  EXPECT_EQ(death["session"], run.events[0]["session"]);
  EXPECT_EQ(death["build"], run.events[0]["build"]);
  EXPECT_TRUE(death["time"].is_string());
}

TEST(AdsRun, ASkippedVideoLeavesTheReviveUnusedAndTheRetryComes) {
  TempDir dir;
  const AdsRun run = RunWithAds(dir, "skipped", "140");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  const std::size_t skipped = Find(run.log, "INFO TamrikBrisal : rewarded video Skipped");
  const std::size_t retry = Find(run.log, "the video was not watched to the end; retry", skipped);
  ASSERT_NE(retry, std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("INFO Autoplay: revive\n"), std::string::npos);
  EXPECT_NE(Find(run.log, "INFO VICTORY\n", retry), std::string::npos) << "the retry is played and won";
}

TEST(AdsRun, AShowThatNeverReportsEndsAtItsTimeOutAndTheGameGoesOn) {
  TempDir dir;
  const AdsRun run = RunWithAds(dir, "never", "160");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  const std::size_t timeout = Find(run.log, "did not report within 15 s; it ends as failed");
  ASSERT_NE(timeout, std::string::npos) << run.log;
  EXPECT_NE(Find(run.log, "INFO TamrikBrisal : rewarded video Failed", timeout), std::string::npos);
  EXPECT_NE(Find(run.log, "INFO VICTORY\n", timeout), std::string::npos);
}

TEST(AdsRun, WithoutAnyReadyVideoTheOfferIsNotTaken) {
  TempDir dir;
  const AdsRun run = RunWithAds(dir, "unavailable", "40");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_NE(run.log.find("INFO GAME OVER\n"), std::string::npos);
  EXPECT_EQ(run.log.find("takes the revive offer"), std::string::npos);
}

TEST(AdsRun, ABadAdsModeIsRefused) {
  TempDir dir;
  auto r = RunRunner({"--headless", "--frames", "1", "--ads", "sometimes"}, dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--ads expects finished, skipped"), std::string::npos) << r.err;
}

TEST(AdsWindow, ASecondTapRightAfterTheVideosCloseDoesNotStartTheRevivedRun) {
  // In the window the viewer closes the video; the menu that the revive brings back has its
  // start button where the close button was. A double tap's second tap lands on it as the menu
  // appears, and must not start the revived run before the player looks.
  TempDir dir;
  dir.Write("script.txt",
            "start\nawait GameUI/GameOver/Respawn/ReviveButton\ntap GameUI/GameOver/Respawn/ReviveButton\nwait 1.2\n"
            "tap GameUI/AdImitation/Video/CloseButton\nwait 0.1\ndown 270 210\nup\nwait 1.5\n");
  auto r = RunRunner({"--fixed-step", "--seed", "1", "--ads-seconds", "1", "--seconds", "11", "--script",
                      dir.File("script.txt"), "--data-dir", dir.File("data"), "--trace", dir.File("trace.jsonl")},
                     dir, "env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<nlohmann::json> trace;
  std::stringstream frames(Slurp(dir.File("trace.jsonl")));
  for (std::string line; std::getline(frames, line);) trace.push_back(nlohmann::json::parse(line));
  std::size_t revived = 0, tapped = 0;
  for (std::size_t i = 1; i < trace.size(); ++i) {
    if (!revived && trace[i - 1]["state"] == "GAME_OVER" && trace[i]["state"] == "STARTED") revived = i;
    if (revived && !tapped && trace[i]["touch"] == "BEGAN") tapped = i;
  }
  ASSERT_GT(revived, 0u) << "the video revived the run";
  ASSERT_GT(tapped, revived) << "the second tap came after the revive";
  EXPECT_LT(tapped - revived, 24) << "within the double tap's moment";
  EXPECT_EQ(trace.back()["runner"], trace[revived]["runner"]) << "the revived runner still waits for the start";
  EXPECT_EQ(trace.back()["state"], "STARTED");
}
