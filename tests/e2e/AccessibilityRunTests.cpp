// Accessibility from the command line, in the offscreen window: with --dev, a label that does
// not fit its box at the chosen text size is named once in the log with its locale.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "RunnerProcess.h"
#include "support/TempDir.h"

using e2e::RunResult;
using e2e::RunRunner;
using e2e::Slurp;
namespace fs = std::filesystem;

TEST(AccessibilityRun, DevModeNamesALabelThatOverflowsItsBoxOnceWithItsLocale) {
  testsupport::TempDir dir;
  // The shipped content with one German text far too long for its button.
  const fs::path content = fs::path(dir.Path()) / "assets";
  fs::copy(RUNNER_ASSETS, content, fs::copy_options::recursive);
  nlohmann::json german = nlohmann::json::parse(Slurp((content / "locales/de.json").string()));
  auto& keys = german["keys"]["keys"];
  const auto at = std::find(keys.begin(), keys.end(), "play") - keys.begin();
  german["keys"]["values"][at] = "Spielen Spielen Spielen Spielen Spielen Spielen";
  std::ofstream(content / "locales/de.json") << german.dump();

  const RunResult r = RunRunner({"--assets", content.string(), "--data-dir", dir.File("data"), "--frames", "30",
                                 "--dev", "--lang", "de", "--text-scale", "150", "--log", dir.File("run.log")},
                                dir, "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null");
  if (r.exitCode != 0 && r.err.find("cannot start the renderer") != std::string::npos)
    GTEST_SKIP() << "no GLES context here: " << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string log = Slurp(dir.File("run.log"));
  const std::string line =
      "WARNING Label \"GameUI/MainMenu/StartButton/Label\" overflows its box in locale de at text size 150%";
  const auto first = log.find(line);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "one warning, not one a frame";
  EXPECT_EQ(log.find("overflows its box", first + line.size()), std::string::npos) << "no other label overflows";
}
