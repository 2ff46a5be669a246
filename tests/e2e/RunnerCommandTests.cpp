// The runner command as a user runs it: headless runs, the log file, exit statuses and the
// messages of bad arguments and unloadable content.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "RunnerProcess.h"

using e2e::RunRunner;
using testsupport::TempDir;

namespace {

/// A copy of the built-in content that a test may break.
void CopyAssets(const TempDir& dir) {
  // The recursive option brings in the nested folders such as scenes and templates. Copy before
  // writing a changed file: without an overwrite option, the copy throws if a file of the same
  // name already stands in the target.
  std::filesystem::copy(RUNNER_ASSETS, dir.File("assets"), std::filesystem::copy_options::recursive);
}

}  // namespace

// Each run test here reads the log only after asserting exit status 0, so a failed start is
// reported with the runner's own stderr instead of as a missing log line.
TEST(RunnerCommand, HeadlessRunLoadsTheGameSceneAndStopsAfterTheFrames) {
  TempDir dir;
  const std::string log = dir.File("run.log");
  auto r = RunRunner({"--headless", "--frames", "120", "--data-dir", dir.File("data"), "--log", log}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string text = e2e::Slurp(log);
  EXPECT_NE(text.find("INFO Scene loaded: scenes/game.json"), std::string::npos) << text;
  EXPECT_NE(text.find("PoolsManager"), std::string::npos) << "the pool manager announces itself\n" << text;
  EXPECT_NE(text.find("INFO Runner stopped after 120 frames"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("data")));
}

TEST(RunnerCommand, SafeAreaInsetsFromTheCommandLineKeepTheButtonsClearOfThemAndTheRunPlays) {
  TempDir dir;
  const std::string log = dir.File("run.log");
  // The two waits add up to 1.5 s, about 90 frames at 60 frames per simulated second, so the
  // script finishes inside the 120-frame limit with the tap taking place near frame 30.
  dir.Write("start.txt", "wait 0.5\ntap GameUI/MainMenu/StartButton\nwait 1\n");
  auto r = RunRunner({"--headless", "--frames", "120", "--safe-area", "30,140,30,90", "--script", dir.File("start.txt"),
                      "--data-dir", dir.File("data"), "--log", log},
                     dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string text = e2e::Slurp(log);
  EXPECT_NE(text.find("INFO Safe area insets 30,140,30,90"), std::string::npos) << text;
  // Exit status 0 alone shows that the tap found its target, since a tap on nothing shown ends a
  // run with status 2. This line adds that the tap reached the button's action and the game began.
  EXPECT_NE(text.find("Enter Game"), std::string::npos) << "the start button is reached\n" << text;
}

// Two seconds must give exactly 120 frames, so each headless frame stands for 1/60 s whatever the
// speed of the machine. Other tests rely on this when they turn seconds into frame counts.
TEST(RunnerCommand, SecondsCountSimulatedTime) {
  TempDir dir;
  const std::string log = dir.File("run.log");
  auto r = RunRunner({"--headless", "--seconds", "2", "--data-dir", dir.File("data"), "--log", log}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(e2e::Slurp(log).find("Runner stopped after 120 frames"), std::string::npos);
}

TEST(RunnerCommand, TheLogFileGoesIntoFoldersCreatedOnTheWay) {
  TempDir dir;
  // Two folder levels are missing here, so creating only the last one would not be enough to open
  // the log.
  const std::string log = dir.File("logs/today/run.log");
  auto r = RunRunner({"--headless", "--frames", "2", "--data-dir", dir.File("data"), "--log", log}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(e2e::Slurp(log).find("Runner stopped after 2 frames"), std::string::npos);
  // A folder that cannot be made (a file on the way) is refused with the file named.
  dir.Write("blocked", "a file");
  // Here "blocked" is a regular file, so no folder of that name can be made for the log. The data
  // folder of the first run is used again, which leaves the log path as the only thing that
  // changed.
  r = RunRunner({"--headless", "--frames", "2", "--data-dir", dir.File("data"), "--log", dir.File("blocked/run.log")},
                dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("cannot write the log file \"" + dir.File("blocked/run.log") + "\""), std::string::npos)
      << r.err;
}

// One rejected command line; message is a fragment that stderr must contain, not the whole text.
struct BadArgs {
  std::vector<std::string> args;
  const char* message;
};

TEST(RunnerCommand, BadArgumentsExitWithStatusTwoAndAReason) {
  // Every row passes --headless, because a windowed run without a display also exits with status 2
  // and would hide the reason under test. The three --safe-area rows cover too few values, too
  // many values and a negative one, and share one message.
  const std::vector<BadArgs> cases = {
      {{"--headless", "--frames", "many"}, "--frames expects a whole number"},
      {{"--headless", "--frames"}, "--frames needs a value"},
      {{"--headless", "--seconds", "-1"}, "--seconds expects a number"},
      {{"--headless", "--seed", "12x"}, "--seed expects a 32-bit integer"},
      {{"--headless", "--msaa", "3"}, "--msaa expects 0, 2, 4 or 8 samples"},
      {{"--headless", "--bogus"}, "unknown option \"--bogus\""},
      {{"--headless", "--assets", "/nonexistent/folder"}, "no content folder"},
      {{"--headless", "--screenshot", "x.png"}, "--screenshot needs the window"},
      {{"--headless", "--window", "960"}, "--window expects WIDTHxHEIGHT"},
      {{"--headless", "--safe-area", "0,40,0"}, "--safe-area expects four pixel counts"},
      {{"--headless", "--safe-area", "0,40,0,10,5"}, "--safe-area expects four pixel counts"},
      {{"--headless", "--safe-area", "0,-4,0,10"}, "--safe-area expects four pixel counts"},
      {{"--headless", "--text-scale", "200"}, "--text-scale expects 100, 125 or 150"},
      {{"--headless", "--contrast-report", "c.json"}, "--contrast-report measures rendered pixels"},
  };
  for (const BadArgs& c : cases) {
    TempDir dir;
    auto r = RunRunner(c.args, dir);
    // Non-fatal checks let the remaining rows run after one fails; the expected message identifies
    // the row.
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(RunnerCommand, SceneWithAWrongFieldTypeExitsTwoNamingTheFileAndPath) {
  TempDir dir;
  CopyAssets(dir);
  // This replaces only the scene of the copied content, so the string "eight" is the one thing out
  // of place. The expected path counts from zero: first object, first component, first preload
  // entry.
  dir.Write("assets/scenes/game.json", R"({"objects": [{"name": "Toolkit", "components": [
      {"$type": "PoolsManager", "preloadPrefabs": [{"prefab": "templates/Bullet.json", "preloadCount": "eight"}]}]}]})");
  auto r =
      RunRunner({"--headless", "--frames", "10", "--assets", dir.File("assets"), "--data-dir", dir.File("data")}, dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(
      r.err.find("scenes/game.json: at /objects/0/components/0/preloadPrefabs/0/preloadCount: expected an integer"),
      std::string::npos)
      << r.err;
}

TEST(RunnerCommand, ContentPastANumberOrCountLimitExitsTwoNamingTheFileAndPath) {
  // Edit changes the parsed JSON of file before it is written back; message is the part of stderr
  // that must name the file and the place in it.
  struct Case {
    const char* file;
    std::function<void(nlohmann::json&)> edit;
    const char* message;
  };
  const std::vector<Case> cases = {
      // Past a double: the JSON library reports it as an exception of another kind than a
      // syntax error, which once escaped the loader and aborted the runner.
      {"scenes/game.json", [](nlohmann::json&) {},
       "scenes/game.json: at /objects/0/layer: the number 1e400 is too large"},
      {"templates/level/Ground.json",
       [](nlohmann::json& j) {
         // The renderer is copied by value on purpose: push_back may reallocate the array, and a
         // reference to one of its elements would then dangle. The 20000 copies go far beyond the
         // limit of 64.
         nlohmann::json& components = j["children"][0]["components"];
         const nlohmann::json renderer = components[1];
         for (int i = 0; i < 20000; ++i) components.push_back(renderer);
       },
       "templates/level/Ground.json: at /children/0/components: an object holds at most 64 components"},
      {"templates/level/StartMarker.json",
       [](nlohmann::json& j) {
         for (int i = 0; i < 201; ++i) j["components"].push_back({{"$type", "BoxCollider"}});
       },
       "templates/level/StartMarker.json: at /components"},
      {"templates/sections/Initial.json",
       [](nlohmann::json& j) {
         for (int i = 0; i < 2001; ++i) j["children"].push_back(nlohmann::json::object());
       },
       "templates/sections/Initial.json: at /children: an object holds at most 256 children"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    CopyAssets(dir);
    const std::string path = dir.File("assets/" + std::string(c.file));
    // Starting from the shipped file keeps the rest of the content valid, so the edit is the only
    // cause of the refusal.
    nlohmann::json j = nlohmann::json::parse(e2e::Slurp(path));
    c.edit(j);
    std::string text = j.dump();
    // A parsed double cannot hold 1e400, so it is inserted as text after dump, which is why that
    // row's edit does nothing. Compact output has no spaces, so the search finds the first array
    // of objects, and adding 2 lands just inside its first object: [{"a" becomes [{"layer": 1e400,
    // "a".
    if (std::string(c.file) == "scenes/game.json") text.insert(text.find("[{\"") + 2, "\"layer\": 1e400, ");
    dir.Write("assets/" + std::string(c.file), text);
    auto r = RunRunner({"--headless", "--frames", "10", "--assets", dir.File("assets"), "--data-dir", dir.File("data")},
                       dir);
    EXPECT_EQ(r.exitCode, 2) << c.file << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 400);
  }
}

TEST(RunnerCommand, MissingSceneExitsTwo) {
  TempDir dir;
  // Writing any file makes the content folder exist; otherwise the run would be refused earlier
  // with "no content folder" and never look for the scene.
  dir.Write("assets/readme.txt", "empty content folder");
  auto r = RunRunner({"--headless", "--frames", "1", "--assets", dir.File("assets")}, dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("cannot load the game scene: scenes/game.json"), std::string::npos) << r.err;
}

TEST(RunnerCommand, WithoutADisplayTheWindowedGameStopsAndNamesTheWaysToRun) {
  TempDir dir;
  // SDL_VIDEODRIVER is removed along with both display variables, since a driver set in the
  // tester's own environment would let the window open and the run succeed.
  auto r = RunRunner({"--frames", "3", "--data-dir", dir.File("data")}, dir,
                     "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 2);
  for (const char* way : {"--headless", "xvfb-run", "SDL_VIDEODRIVER=offscreen"})
    EXPECT_NE(r.err.find(way), std::string::npos) << way << " in: " << r.err;

  // A video driver chosen by the user is used as it is, with or without a display. (The GL
  // driver keeps a few allocations of its own to the end, which a leak check would count.)
  auto offscreen = RunRunner({"--frames", "3", "--data-dir", dir.File("data")}, dir,
                             "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0");
  EXPECT_EQ(offscreen.exitCode, 0) << offscreen.err;
}
