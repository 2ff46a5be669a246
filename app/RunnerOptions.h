// The runner command line: what to run (window or headless), for how long, with which data
// folder, content, seed, log and development mode.
#pragma once

#include <array>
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
  /// Battery mode from the start: 30 frames a second and lighter effects.
  bool battery = false;
  /// Display frames a second: headless, the simulated frame is 1/fps s (60, or 30 in battery
  /// mode, when unset); in the window, the pace the frames are held to at most. Game logic
  /// runs in fixed 1/60 s frames either way, so a run plays out the same at any rate.
  std::optional<int> fps;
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
  /// Level maps: --map draws level mapLevel (from 1) into mapFile, with the built-in player's
  /// run over it with --with-player; --maps DIR has the checker draw every level or section it
  /// plays; --heat draws the deaths of analytics logs on the maps of their levels.
  std::int64_t mapLevel = 0;
  std::string mapFile;
  bool mapWithPlayer = false;
  std::string mapsDir;
  std::vector<std::string> heatLogs;
  std::string heatFile;
  bool Mapping() const { return !mapFile.empty() || !heatFile.empty(); }
  /// --record: the replay of the session is written here; --replay: the replay played back
  /// (it brings its own seed, settings, starting save and length).
  std::string recordFile;
  std::string replayFile;
  /// Whether a viewer closes the advertising stand-in's shows; unset, one does in the window.
  std::optional<bool> adsViewerCloses;
  /// The window's size in pixels (--window WxH); 540 x 960 unless given.
  int windowWidth = 540, windowHeight = 960;
  /// Pixels of the window's left, top, right and bottom edges to treat as covered by a notch
  /// or rounded corners (--safe-area L,T,R,B), to try a phone's cutouts on the desktop.
  std::optional<std::array<int, 4>> safeArea;
  /// Reads a word on standard input and prints its hash for the debug panel's lock.
  bool hashPassword = false;
};

/// Parses argv; on a bad argument returns nothing and sets error to the reason.
std::optional<RunnerOptions> ParseRunnerOptions(int argc, char** argv, std::string& error);

/// The usage text printed by --help and after a bad argument.
const char* RunnerUsage();
