// Golden screenshots of fixed moments of the real game, drawn in an offscreen window on the
// simulated clock and compared with the committed pictures under a tolerance that lets a
// driver's rounding through but not a missing shadow or a hidden runner (each checked by
// drawing the moment from content without them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "RunnerProcess.h"
#include "engine/render/Texture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using e2e::RunRunner;

namespace {

const fs::path kGolden = fs::path(__FILE__).parent_path() / "golden";
const fs::path kAssets = fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets";

struct Moment {
  const char* name;
  /// Level index of the saved record (0: the first level).
  int level;
  /// Script lines, or empty for the built-in player.
  const char* script;
  int frames;
};

// start: running on the first level; holding: time slowed by a long hold; turn: the camera
// swinging round the first turn of level 2; gameover: the runner stopped by an obstacle on
// level 21 after playing without holds; occluded: level 21 with a tall bar between the camera
// and the runner; victory: the first level won, its screen over the finish once faded in.
const Moment kMoments[] = {
    {"start", 0, "", 240},     {"holding", 0, "start\nwait 1\nhold 4\n", 200},
    {"turn", 1, "", 790},      {"gameover", 20, "start\nwait 30\n", 640},
    {"occluded", 20, "", 335}, {"victory", 0, "", 2012},
};

void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

const Moment& MomentNamed(std::string_view name) {
  return *std::find_if(std::begin(kMoments), std::end(kMoments), [&](const Moment& m) { return m.name == name; });
}

/// Share of pixels whose largest channel difference exceeds 40 of 255. Edges drawn a
/// texel or a sample differently by another rasterizer change a few thousandths; a missing
/// shadow or a runner hidden or shown changes more than a hundredth.
double ChangedShare(const engine::Texture& a, const engine::Texture& b) {
  if (a.width != b.width || a.height != b.height) return 1;
  std::size_t changed = 0;
  for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
    if (d > 40) ++changed;
  }
  return static_cast<double>(changed) / (static_cast<double>(a.width) * a.height);
}
constexpr double kTolerance = 0.004;

/// Draws a moment in the window (offscreen) with the given content folder; null when no GLES
/// context can be had here.
std::unique_ptr<engine::Texture> Shoot(const Moment& m, const std::string& assets, testsupport::TempDir& dir,
                                       const std::string& name, std::string& why) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  // The system GL driver keeps a few allocations for its life that the leak checker of a
  // sanitized build sees as leaks once the driver is unloaded; they are not the game's, and the
  // headless runs check its own.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
  if (!asan || std::string(asan).find("detect_leaks=0") == std::string::npos)
    setenv("ASAN_OPTIONS", options.c_str(), 1);
  const std::string data = dir.File(name + "-data");
  fs::create_directories(data);
  if (m.level > 0) {
    std::ofstream(data + "/saveddata.json") << R"({"inventory":{"keys":[{"type":11,"id":""}],"values":[)" << m.level
                                            << R"(]},"vibrationEnabled":true,"audioEnabled":true})";
  }
  const std::string shot = dir.File(name + ".png");
  std::vector<std::string> args = {
      "--fixed-step", "--seed", "11",           "--frames", std::to_string(m.frames), "--data-dir", data,
      "--assets",     assets,   "--screenshot", shot};
  if (*m.script) {
    const std::string script = dir.File(name + ".txt");
    std::ofstream(script) << m.script;
    args.insert(args.end(), {"--script", script});
  } else {
    args.push_back("--autoplay");
  }
  const e2e::RunResult r = RunRunner(args, dir);
  if (r.exitCode != 0) {
    why = "runner exited with " + std::to_string(r.exitCode) + ": " + r.err;
    return nullptr;
  }
  return engine::Texture::LoadFile(shot, &why);
}

/// A copy of the shipped content with one edit of the game scene's text.
std::string EditedContent(testsupport::TempDir& dir, const std::string& name, const std::string& pattern,
                          const std::string& replacement) {
  const fs::path copy = dir.File(name);
  fs::copy(kAssets, copy, fs::copy_options::recursive);
  const fs::path scene = copy / "scenes" / "game.json";
  std::string text = e2e::Slurp(scene.string());
  const std::string edited = std::regex_replace(text, std::regex(pattern), replacement);
  EXPECT_NE(edited, text) << "the edit " << pattern << " changed nothing";
  std::ofstream(scene, std::ios::binary) << edited;
  return copy.string();
}

}  // namespace

// One test a moment, so that each has its own time limit and they draw side by side.
class GoldenMoment : public ::testing::TestWithParam<Moment> {};

TEST_P(GoldenMoment, MatchesItsGoldenScreenshot) {
  const Moment& m = GetParam();
  testsupport::TempDir dir;
  std::string why;
  auto shot = Shoot(m, kAssets.string(), dir, m.name, why);
  if (!shot) {
    if (why.find("cannot open the game window") != std::string::npos) GTEST_SKIP() << why;
    FAIL() << why;
  }
  const fs::path golden = kGolden / (std::string("look-") + m.name + ".png");
  if (std::getenv("RUNNER_UPDATE_GOLDEN"))
    fs::copy_file(dir.File(std::string(m.name) + ".png"), golden, fs::copy_options::overwrite_existing);
  auto expected = engine::Texture::LoadFile(golden.string(), &why);
  ASSERT_NE(expected, nullptr) << why << " (RUNNER_UPDATE_GOLDEN=1 writes it)";
  const double share = ChangedShare(*shot, *expected);
  if (share > kTolerance && std::getenv("RUNNER_KEEP_SCREENSHOTS"))
    fs::copy_file(dir.File(std::string(m.name) + ".png"),
                  fs::path(std::getenv("RUNNER_KEEP_SCREENSHOTS")) / (std::string("look-") + m.name + ".png"),
                  fs::copy_options::overwrite_existing);
  EXPECT_LE(share, kTolerance) << "share of changed pixels";
}

INSTANTIATE_TEST_SUITE_P(GoldenLook, GoldenMoment, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<Moment>& moment) { return std::string(moment.param.name); });

TEST(GoldenLook, TheToleranceCatchesAMissingShadowAndAHiddenRunner) {
  testsupport::TempDir dir;
  std::string why;
  const std::string noShadows = EditedContent(dir, "no-shadows", "\"shadows\": true", "\"shadows\": false");
  auto flat = Shoot(MomentNamed("start"), noShadows, dir, "flat", why);
  if (!flat && why.find("cannot open the game window") != std::string::npos) GTEST_SKIP() << why;
  ASSERT_NE(flat, nullptr) << why;
  auto start = engine::Texture::LoadFile((kGolden / "look-start.png").string(), &why);
  ASSERT_NE(start, nullptr) << why;
  EXPECT_GT(ChangedShare(*flat, *start), kTolerance) << "the start without shadows";

  const std::string noFade = EditedContent(dir, "no-fade", "\"\\$type\": \"OcclusionFade\"",
                                           "\"$$type\": \"OcclusionFade\", \"enabled\": false");
  auto hidden = Shoot(MomentNamed("occluded"), noFade, dir, "hidden", why);
  ASSERT_NE(hidden, nullptr) << why;
  auto occluded = engine::Texture::LoadFile((kGolden / "look-occluded.png").string(), &why);
  ASSERT_NE(occluded, nullptr) << why;
  EXPECT_GT(ChangedShare(*hidden, *occluded), kTolerance) << "the runner hidden behind the bar";
}
