// The runner command line: what to run (window or headless), for how long, with which data
// folder, content, seed, log and development mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RunnerOptions {
  bool headless = false;
  /// In the window, steps the simulated 1/60 s clock of headless runs instead of the real one,
  /// so that a frame's screenshot is the same on every run.
  bool fixedStep = false;
  /// Anti-aliasing samples a pixel of the 3D views, kept for the whole run (0: none). Unset,
  /// the game starts with kDefaultMsaa and lowers it while frames miss the frame rate (not
  /// with fixedStep, whose frames must be the same on every machine).
  std::optional<int> msaa;
  static constexpr int kDefaultMsaa = 4;
  std::optional<std::int64_t> frames;
  std::optional<double> seconds;
  std::string dataDir;
  std::string assetsDir;
  std::optional<int> seed;
  std::string scriptFile;
  bool autoplay = false;
  std::string logFile;
  std::string traceFile;
  std::string screenshotFile;
  std::string audioOutFile;
  bool dev = false;
  /// Watches the content folder and restarts the game on what changed (with --dev, or a check
  /// run again on every change).
  bool watch = false;
  std::string lang;
  /// Accessibility choices turned on for this run, over the saved ones (not saved).
  bool reducedMotion = false;
  bool tapToSlow = false;
  bool hazardContrast = false;
  bool soundCues = false;
  /// --contrast-report FILE: in the window, measures each hazard's contrast as it comes within
  /// warning distance and writes the figures to FILE when the run ends.
  std::string contrastReport;
  /// --text-scale: 100, 125 or 150 percent.
  std::optional<int> textScale;
  /// What the advertising stand-in's shows do (--ads) and how long they last (--ads-seconds).
  std::string adsMode = "finished";
  double adsSeconds = 30;
  bool help = false;
  /// The level checker: levels checkFrom..checkTo (numbered from 1, as screens show them).
  bool checkLevels = false;
  std::int64_t checkFrom = 1, checkTo = 1000000;
  /// The level checker over every section template on its own, or the named ones only.
  bool checkSections = false;
  std::vector<std::string> checkSectionNames;
  /// --section: the first run is this section template between the initial and final ones,
  /// started straight; --difficulty puts it into that difficulty for the level draw.
  std::string section;
  std::optional<int> difficulty;
  /// Reads a word on standard input and prints its hash for the debug panel's lock.
  bool hashPassword = false;
};

/// Parses argv; on a bad argument returns nothing and sets error to the reason.
std::optional<RunnerOptions> ParseRunnerOptions(int argc, char** argv, std::string& error);

/// The usage text printed by --help and after a bad argument.
const char* RunnerUsage();
