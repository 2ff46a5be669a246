// The runner executable: parses the command line, loads the game scene and runs the frame
// loop, in the window with the real clock or headless with simulated 1/60 s frames, until the
// game quits or the requested frames or seconds are played. On Android the same code is the
// app's native library, started by SDL's activity.
#include <SDL.h>  // on Android, renames main to the SDL_main that SDL's activity calls

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>
#if defined(__unix__) && !defined(__ANDROID__)
#include <termios.h>
#include <unistd.h>
#endif

#include "AccessibilityStart.h"
#include "ContentReload.h"
#include "FieldReports.h"
#include "FramePacing.h"
#include "HazardContrast.h"
#include "LevelMaps.h"
#include "PowerMode.h"
#include "ReplaySession.h"
#include "RunnerOptions.h"
#include "RunnerScript.h"
#include "RunnerTrace.h"
#include "SafeArea.h"
#include "SectionChoice.h"
#if defined(__EMSCRIPTEN__)
#include "WebPage.h"
#endif
#include "engine/EngineTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/CrashReports.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/FileWatcher.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostAndroidBridge.h"
#include "engine/platform/Input.h"
#include "engine/platform/JniAndroidBridge.h"
#include "engine/platform/PersistentDataFolder.h"
#include "engine/platform/PowerSaving.h"
#include "engine/platform/RandomSource.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Url.h"
#include "engine/platform/Window.h"
#include "engine/render/AntiAliasingGovernor.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/app/AppController.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/LevelChecker.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/GamePause.h"
#include "game/replay/Replay.h"
#include "game/sdk/AdShowPause.h"
#include "game/sdk/AnalyticsController.h"
#include "sdks/ads/Advertisement.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/persistence/SaveWriter.h"
#include "toolkit/ui/UIDebugToggle.h"

#if defined(__ANDROID__)
// The content is packed as the package's assets; the empty root reads them through SDL.
#define RUNNER_DEFAULT_ASSETS ""
#endif
#ifndef RUNNER_DEFAULT_ASSETS
#define RUNNER_DEFAULT_ASSETS "assets"
#endif

namespace {

// Taken while the program's statics are set up, before main: the start for the first frame's
// time in the log.
const auto kProcessStart = std::chrono::steady_clock::now();

/// Logs, once a process, how long after its start the first frame was done (drawn and shown,
/// in a window).
void LogFirstFrame(const char* what) {
  static bool logged = false;
  if (logged) return;
  logged = true;
  char line[120];
  std::snprintf(line, sizeof line, "First %s frame %.1f ms after the start", what,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count());
  engine::Log::Info(line);
}

constexpr const char* kGameScene = "scenes/game.json";
constexpr float kHeadlessFrame = 1.0f / 60.0f;
/// The game's fixed frame: what it decides plays out the same at any display frame rate.
constexpr float kGameFrame = 1.0f / 60.0f;
/// How often the window asks the device whether it saves power.
constexpr double kPowerProbeSeconds = 10;

/// The simulated display frame of a headless run (and of the window's --fixed-step): --fps,
/// else battery mode's frame rate while it is on, else 1/60 s.
float SimulatedFrame(const RunnerOptions& o, const PowerMode& power) {
  if (o.fps) return 1.0f / static_cast<float>(*o.fps);
  return power.active() ? 1.0f / static_cast<float>(engine::PowerSaving::kFrameRate) : kHeadlessFrame;
}

int Fail(const std::string& message) {
#if defined(__ANDROID__)
  // An app has no stderr to read: the reason goes to the system log.
  engine::Log::Error("runner: " + message);
#else
  std::fprintf(stderr, "runner: %s\n", message.c_str());
#endif
  return 2;
}

/// Writes every log line as "LEVEL message", flushed at once so a crash keeps the log. A
/// stream that fails later (full disk, removed device) is reported once on stderr.
class LogFile {
 public:
  /// Missing folders on the way to path are created, as --data-dir's are.
  bool Open(const std::string& path) {
    path_ = path;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !engine::Files::CreateDirectories(folder.string())) return false;
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) return false;
    handle_ = engine::Log::AddSink([this](const engine::LogEntry& e) {
      if (failed_) return;
      out_ << engine::Log::LevelName(e.level) << ' ' << e.message << '\n';
      out_.flush();
      if (!out_) {
        failed_ = true;
        std::cerr << "runner: cannot write the log file \"" << path_ << "\" any more; later log lines are lost\n";
      }
    });
    return true;
  }
  ~LogFile() {
    if (handle_) engine::Log::RemoveSink(handle_);
  }

 private:
  std::ofstream out_;
  std::string path_;
  bool failed_ = false;
  int handle_ = 0;
};

/// Seconds since the previous call on the real clock (the window's frames).
class RealClock {
 public:
  float Next() {
    const auto now = std::chrono::steady_clock::now();
    const float dt = started_ ? std::chrono::duration<float>(now - last_).count() : kHeadlessFrame;
    started_ = true;
    last_ = now;
    return dt;
  }

 private:
  std::chrono::steady_clock::time_point last_;
  bool started_ = false;
};

/// What script steps do: start as the main menu does; touches and keys through the engine's
/// input queue once it exists.
ScriptActions MakeScriptActions(engine::Scene& scene) {
  ScriptActions a;
  engine::Scene* s = &scene;
  a.start = [s] {
    std::vector<AppController*> apps;
    s->FindComponents(apps);
    CoreController* core = apps.empty() ? nullptr : apps.front()->coreGame.Get();
    if (!core) {
      engine::Log::Warning("Script: start found no AppController with a run in the scene");
      return true;
    }
    // The main menu's start exists once a run is warmed up behind it.
    if (core->GameStateMachine.CurrentState() != core->GS_WARMUP) return false;
    apps.front()->Go();
    ReplaySession::NoteStart();
    return true;
  };
  a.touch = [](ScriptActions::Touch touch, float x, float y) {
    using engine::TouchPhase;
    engine::Input::PushTouch(touch == ScriptActions::Touch::Down   ? TouchPhase::Began
                             : touch == ScriptActions::Touch::Move ? TouchPhase::Moved
                                                                   : TouchPhase::Ended,
                             x, y);
  };
  a.tap = [s](const std::string& path) {
    engine::GameObject* target = s->Find(path);
    return target && engine::EventSystem::Tap(*target);
  };
  a.tapReady = [s](const std::string& path) {
    const engine::GameObject* target = s->Find(path);
    return !target || engine::EventSystem::TakesPresses(*target);
  };
  a.tappable = [s](const std::string& path) {
    engine::GameObject* target = s->Find(path);
    return target && engine::EventSystem::Tappable(*target) && engine::EventSystem::TakesPresses(*target);
  };
  a.key = [](const std::string& name) {
    std::optional<engine::KeyCode> code = engine::Input::KeyCodeFromName(name);
    if (!code) return false;
    engine::Input::PushKey(*code, true);
    engine::Input::PushKey(*code, false);
    return true;
  };
  a.screenCentre = [](float& x, float& y) {
    x = static_cast<float>(engine::Screen::width()) / 2;
    y = static_cast<float>(engine::Screen::height()) / 2;
  };
  return a;
}

/// True on a desktop without a display to open a window on, unless the user chose a video
/// driver (SDL would otherwise fall back to an invisible offscreen window).
bool NoDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return !set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY");
#else
  return false;
#endif
}

/// --hash-password: one line of standard input (typed without echo on a terminal) becomes the
/// debug panel's "passwordHash" value on standard output; the word itself is never written.
int HashPassword() {
#if defined(__unix__) && !defined(__ANDROID__)
  termios saved{};
  const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    std::fprintf(stderr, "Password: ");
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
#endif
  std::string word;
  std::getline(std::cin, word);
#if defined(__unix__) && !defined(__ANDROID__)
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fprintf(stderr, "\n");
  }
#endif
  if (!word.empty() && word.back() == '\r') word.pop_back();
  if (word.empty()) return Fail("--hash-password: no word on standard input");
  std::optional<std::string> hash = TAMRIK::PellorToolkit::UI::UIDebugToggle::HashPassword(word);
  std::fill(word.begin(), word.end(), '\0');
  if (!hash) return Fail("--hash-password: the password library could not hash the word");
  std::printf("%s\n", hash->c_str());
  return 0;
}

/// The session's frame and second budget (--frames, --seconds) over every game it builds: each
/// new engine starts its clocks at zero.
struct Budget {
  std::int64_t framesBefore = 0;
  double secondsBefore = 0;

  std::int64_t Frames() const { return framesBefore + engine::Time::FrameCount(); }
  /// A replay being played ends the session when its recorded frames run out.
  const ReplaySession* replay = nullptr;
  bool Finished(const RunnerOptions& o) const {
    if (engine::Application::QuitRequested()) return true;
    if (replay && replay->Exhausted()) return true;
    if (o.frames && Frames() >= *o.frames) return true;
    if (o.seconds && secondsBefore + engine::Time::UnscaledTime() + 1e-6 >= *o.seconds) return true;
    return false;
  }
  /// Keeps what the ending engine played.
  void Carry() {
    framesBefore += engine::Time::FrameCount();
    secondsBefore += engine::Time::UnscaledTime();
  }
};

/// One game on one load of the content: the database, the engine loop with its systems and the
/// game scene. A content reload replaces it whole; the window and its context outlive it.
struct Game {
  std::unique_ptr<engine::AssetDatabase> database;
  std::unique_ptr<engine::Engine> loop;
  ScriptRunner* script = nullptr;
  LevelChecker* checker = nullptr;
  engine::GlesBackend* gles = nullptr;  // owned by the loop's render system
};

/// One frame of the game given its time step (seconds of real time): input, physics, the
/// components' frame, animation and drawing. Both frame loops below call it once a frame, as
/// a browser's animation frame would.
void StepFrame(Game& game, float seconds) { game.loop->Step(seconds); }

/// What every game of the session is built from.
struct GameSetup {
  const RunnerOptions* options = nullptr;
  std::string assetsDir;
  std::vector<ScriptStep> scriptSteps;
  /// A reload restarts straight into a run when one was being played.
  bool startPlaying = false;
  /// Builds after the first one add to the trace file rather than start it again.
  bool appendTrace = false;
  /// The anti-aliasing the window's frames can afford, kept over reloads.
  std::optional<int> sceneSamples;
  /// The deaths --heat draws.
  HeatDeaths heat;
  /// --record and --replay (neither when both are off).
  ReplaySession* replay = nullptr;
};

/// Builds a game on the given content: the systems, the game scene, and what the options add to
/// it (the built-in player, the section to start on, the checker, the trace). Null, with the
/// reason in error, when something does not build.
std::unique_ptr<Game> BuildGame(GameSetup& setup, std::unique_ptr<engine::AssetDatabase> database, std::string& error) {
  const RunnerOptions& options = *setup.options;
  auto game = std::make_unique<Game>();
  std::unique_ptr<engine::RenderBackend> backend;
  if (!options.headless) {
    auto gles = engine::GlesBackend::Create(&error);
    if (!gles) {
      error = "cannot start the renderer: " + error;
      return nullptr;
    }
    gles->SetSceneSamples(setup.sceneSamples.value_or(options.msaa.value_or(RunnerOptions::kDefaultMsaa)));
    game->gles = gles.get();
    backend = std::move(gles);
  }
  game->database = std::move(database);
  engine::AssetDatabase::SetMain(game->database.get());
  // In the session's engine context (the process's root one): the data folder, the bridge, the
  // seed and the flags set at start-up carry over to every game a reload builds.
  game->loop = std::make_unique<engine::Engine>();
  engine::Engine& loop = *game->loop;
  loop.SetFixedFrame(kGameFrame);
  // The script and the replay push their events before the input system applies the frame's
  // queue.
  setup.replay->AddTo(loop);
  if (!options.scriptFile.empty())
    game->script = &loop.AddSystem(
        std::make_unique<ScriptRunner>(setup.scriptSteps, MakeScriptActions(loop.scene()), options.scriptFile));
  loop.AddSystem(std::make_unique<engine::InputSystem>());
  loop.AddSystem(std::make_unique<engine::PhysicsWorld>());
  loop.AddSystem(std::make_unique<engine::AnimationSystem>());
  loop.AddSystem(std::make_unique<engine::UiSystem>());
  loop.AddSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
  {
    // Sound: recorded on the simulated clock with --audio-out, silent (OpenAL Soft's null
    // device) when headless, else the default device.
    if (options.headless && options.audioOutFile.empty()) setenv("ALSOFT_DRIVERS", "null", 0);
    engine::AudioOptions audio;
    audio.outFile = options.audioOutFile;
    loop.AddSystem(std::make_unique<engine::AudioSystem>(audio));
  }
  if (!game->database->LoadScene(kGameScene, loop.scene(), &error)) {
    error = "cannot load the game scene: " + error;
    return nullptr;
  }
  engine::Log::Info(std::string("Scene loaded: ") + kGameScene);
  if (options.autoplay && !AutoPlayer::AddTo(loop.scene())) {
    error = "--autoplay needs an AppController in the game scene";
    return nullptr;
  }
  if (!options.section.empty()) {
    if (!StartOnSection(loop.scene(), options.section, options.difficulty, error)) return nullptr;
  } else if (setup.startPlaying && !RunStart::AddTo(loop.scene(), {}, error)) {
    return nullptr;
  }
  if (options.checkLevels || options.checkSections || options.Mapping()) {
    std::vector<CoreController*> cores;
    loop.scene().FindComponents(cores);
    if (cores.empty()) {
      error = "the level check needs a CoreController in the game scene";
      return nullptr;
    }
    auto jobs =
        options.Mapping()     ? MapJobs(*cores.front(), options, setup.heat, error)
        : options.checkLevels ? LevelChecker::LevelJobs(*cores.front(), options.checkFrom - 1, options.checkTo - 1)
        : options.checkSectionNames.empty() ? LevelChecker::SectionJobs(*cores.front())
                                            : ChooseSectionJobs(*cores.front(), options.checkSectionNames, error);
    if (jobs.empty()) {
      if (error.empty()) error = "the level check found nothing to play in that range";
      return nullptr;
    }
    if (!options.Mapping())
      std::fprintf(stderr, "check: %zu %s to play\n", jobs.size(), options.checkLevels ? "levels" : "sections");
    game->checker = LevelChecker::AddTo(loop.scene(), std::move(jobs));
    if (!game->checker) {
      error = "the level check needs an AppController with a run in the game scene";
      return nullptr;
    }
    ConfigureMaps(*game->checker, options, setup.heat);
    game->checker->saveLostReplay = [replay = setup.replay](const std::string& job) { return replay->SaveLoss(job); };
  }
  if (!options.traceFile.empty()) {
    auto trace = std::make_unique<RunnerTrace>();
    if (!trace->Open(options.traceFile, setup.appendTrace)) {
      error = "cannot write the trace file \"" + options.traceFile + "\"";
      return nullptr;
    }
    loop.AddSystem(std::move(trace));
  }
  setup.appendTrace = true;
  return game;
}

/// Ends a game: its scene's quit calls, its engine, then its content, and the saves it left on
/// their way to the disk.
void EndGame(std::unique_ptr<Game>& game, Budget& budget) {
  if (!game) return;
  budget.Carry();
  game->loop->Shutdown();
  game->loop.reset();
  TAMRIK::PellorToolkit::SaveWriter::FlushAll();
  // What lives for the program goes back to how a new process has it, for the next game: an
  // ad network left initialized would never answer its facade, a pause left held would stop it.
  PellorAds::Advertisement::Reset();
  AdShowPause::Reset();
  GamePause::Reset();
  if (engine::AssetDatabase::Main() == game->database.get()) engine::AssetDatabase::SetMain(nullptr);
  game.reset();
}

/// Whether the game's run has been started (not warming up behind the main menu).
bool Playing(Game& game) {
  std::vector<CoreController*> cores;
  game.loop->scene().FindComponents(cores);
  if (cores.empty()) return false;
  const GameStateType* state = cores.front()->GameStateMachine.CurrentState();
  return state && state != cores.front()->GS_WARMUP;
}

enum class Reload { Done, Refused, Failed };

/// --watch, after files changed: loads the whole content folder into a fresh database and, when
/// every file loads, replaces the game with one on it, restarted on the same section and seed.
/// A file that does not load is reported in the log and on the screen, and the game plays on
/// with the content it has. Failed (the reason in error) only when the new game does not build.
Reload ReloadGame(std::unique_ptr<Game>& game, GameSetup& setup, Budget& budget, int seed,
                  const std::vector<std::string>& changed, std::string& error) {
  const auto started = std::chrono::steady_clock::now();
  std::string what;
  for (std::size_t i = 0; i < changed.size() && i < 3; ++i) what += (i ? ", " : "") + changed[i];
  if (changed.size() > 3) what += " and " + std::to_string(changed.size() - 3) + " more";
  engine::Log::Info("Content changed: " + what);
  auto fresh = std::make_unique<engine::AssetDatabase>(setup.assetsDir);
  // Assets that read files as they load (sounds) find them through the main database.
  engine::AssetDatabase* previous = engine::AssetDatabase::Main();
  engine::AssetDatabase::SetMain(fresh.get());
  std::string loadError;
  std::size_t files = 0;
  if (!LoadWholeContent(*fresh, loadError, files)) {
    engine::AssetDatabase::SetMain(previous);
    fresh.reset();
    engine::Log::Error("Content not reloaded: " + loadError + "; playing on with the last good content");
    if (game && !setup.options->headless) ShowContentError(game->loop->scene(), loadError);
    return Reload::Refused;
  }
  const double loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  setup.startPlaying = game && Playing(*game);
  if (game && game->gles) setup.sceneSamples = game->gles->SceneSamples();
  EndGame(game, budget);
  // Nothing may keep what the old content loaded: fonts and sprites are read again.
  engine::Font::ForgetLoaded();
  engine::Image::ForgetLoadedSprites();
  engine::RandomSource::FixSeed(seed);
  game = BuildGame(setup, std::move(fresh), error);
  if (!game) return Reload::Failed;
  char line[200];
  std::snprintf(line, sizeof line, "Content reloaded: %zu files loaded in %.1f ms, game restarted in %.1f ms (seed %d)",
                files, loadMs,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(), seed);
  engine::Log::Info(line);
  return Reload::Done;
}

/// The checker's table on stdout and its JSON report in the data folder; the exit status.
int ReportCheck(const RunnerOptions& options, const LevelChecker& checker) {
  std::printf("%s", checker.Table().c_str());
  const std::string report =
      engine::PersistentDataFolder::Path() + (options.checkLevels ? "/level-check.json" : "/section-check.json");
  if (!engine::Files::WriteTextAtomic(report, checker.Json()))
    engine::Log::Error("Could not write the check report " + report);
  else
    std::printf("report: %s\n", report.c_str());
  std::fflush(stdout);
  if (!checker.Done()) {
    std::fprintf(stderr, "runner: the check stopped before every job was played\n");
    return 1;
  }
  if (!checker.AllPassed()) {
    std::fprintf(stderr, "runner: the check found something the built-in player cannot pass\n");
    return 1;
  }
  return 0;
}

/// The content watch of --watch: the watcher and the seed every restarted game is built with.
struct Watch {
  std::unique_ptr<engine::FileWatcher> watcher;
  int seed = 0;
};

/// Reloads when the watched content changed; false (the reason in error) when the new game
/// did not build.
bool TakeChanges(Watch& watch, std::unique_ptr<Game>& game, GameSetup& setup, Budget& budget, std::string& error) {
  if (!watch.watcher) return true;
  const std::vector<std::string> changed = ContentChanges(setup.assetsDir, watch.watcher->Poll());
  if (changed.empty()) return true;
  return ReloadGame(game, setup, budget, watch.seed, changed, error) != Reload::Failed;
}

/// The headless frame loop: simulated 1/60 s frames, as fast as they go, or at the real pace
/// when watching content (so that a designer's save lands in a run being watched). A check
/// with --watch plays again after each change, until the process is stopped.
int RunHeadless(std::unique_ptr<Game>& game, GameSetup& setup, Budget& budget, Watch& watch, std::string& error) {
  const RunnerOptions& options = *setup.options;
  const bool checking = options.checkLevels || options.checkSections || options.Mapping();
  PowerMode power(0, options.fps);
  const engine::Engine* lookApplied = nullptr;
  for (;;) {
    std::size_t reported = 0;
    auto next = std::chrono::steady_clock::now();
    while (!budget.Finished(options)) {
      if (power.Update(0) || lookApplied != game->loop.get()) {
        power.ApplyLook(game->loop->GetSystem<engine::RenderSystem>(), nullptr, 0);
        lookApplied = game->loop.get();
      }
      const float frame = SimulatedFrame(options, power);
      StepFrame(*game, setup.replay->FrameSeconds(frame, false));
      FieldReportsFrameDone();
      LogFirstFrame("headless");
      // Progress of a long check: one line a finished job.
      for (; game->checker && !options.Mapping() && reported < game->checker->Results().size(); ++reported) {
        const LevelChecker::Result& r = game->checker->Results()[reported];
        std::fprintf(stderr, "check: %s %s (%zu done)\n", r.name.c_str(),
                     r.passed ? (r.firstAttempt ? "passed" : "passed after a retry") : "NOT passed", reported + 1);
      }
      if (!watch.watcher || checking) continue;
      if (!TakeChanges(watch, game, setup, budget, error)) return 2;
      next += std::chrono::microseconds(static_cast<long long>(frame * 1e6f));
      std::this_thread::sleep_until(next);
    }
    if (!checking) return 0;
    if (options.Mapping()) return ReportMaps(options, *game->checker, setup.heat);
    const int status = ReportCheck(options, *game->checker);
    if (!watch.watcher) return status;
    std::fprintf(stderr, "check: watching %s for changes (Ctrl-C stops)\n", setup.assetsDir.c_str());
    // Until a change loads: a refused one is reported, and the check waits for the next.
    for (Reload r = Reload::Refused; r == Reload::Refused;) {
      std::vector<std::string> changed;
      while ((changed = ContentChanges(setup.assetsDir, watch.watcher->Poll())).empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      engine::Application::CancelQuit();
      r = ReloadGame(game, setup, budget, watch.seed, changed, error);
      if (r == Reload::Failed) return 2;
      if (r == Reload::Refused) std::fprintf(stderr, "check: not run again: the content did not load (see the log)\n");
    }
  }
}

/// The window's frame loop on the real clock, with the frame statistics for the log and the
/// screenshot of the last frame.
int RunWindow(std::unique_ptr<Game>& game, GameSetup& setup, Budget& budget, Watch& watch, engine::Window& window,
              std::string& error) {
  const RunnerOptions& options = *setup.options;
  // A replay brings its own input: the window's only closes it.
  const bool replaying = setup.replay->Playing();
  window.SetEventCallback([replaying](const SDL_Event& e) {
    if (!replaying) engine::Input::HandleSdlEvent(e);
  });
  window.SetForwardsFocus(!replaying);
  RealClock clock;
  bool shotTaken = false;
  // Frame statistics for the log: real time, CPU time of the frame's step on every thread
  // (the software rasterizer's workers included, when they draw within it), draw calls.
  const auto loopStart = std::chrono::steady_clock::now();
  const double processCpuStart = ProcessCpuSeconds();
  double cpuSeconds = 0;
  long long frames = 0, drawCalls = 0, triangles = 0, mostTriangles = 0, mostDrawCalls = 0;
  const int targetFps = engine::Application::targetFrameRate();
  const double frameBudget = targetFps > 0 ? 1.0 / targetFps : 0.0;
  // Each frame's work before pacing and the time between shown frames: whether a frame rate
  // holds is told by its slow frames.
  FramePacing pacing;
  auto lastShown = loopStart;
  // A fixed --msaa is kept, and so is the default with --fixed-step, whose frames must not
  // depend on the machine's speed; otherwise the default gives way when the device cannot
  // afford it.
  const bool adaptive = !options.msaa && !options.fixedStep && game->gles;
  engine::AntiAliasingGovernor governor(adaptive ? game->gles->SceneSamples() : 0, frameBudget);
  // Battery mode: asked of the device now and then, applied to each game's renderer.
  PowerMode power(kPowerProbeSeconds, options.fps);
  const engine::Engine* lookApplied = nullptr;
  std::unique_ptr<HazardContrastProbe> contrast;
  if (!options.contrastReport.empty()) contrast = std::make_unique<HazardContrastProbe>();
  while (!budget.Finished(options)) {
    const engine::WindowEvents events = window.PollEvents();
    if (events.quit) break;
    if (events.focusChanged) engine::CrashReports::ExpectFrames(events.focused);
    if (events.focusChanged && !replaying) {
      game->loop->SetFocus(events.focused);
      setup.replay->Focus(events.focused);
    }
    // A phone reports its insets once the window is attached, and new ones after a rotation.
    if (events.resized || events.focusChanged) ApplySafeArea(options.safeArea);
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
    if (power.Update(now) || lookApplied != game->loop.get()) {
      // Motion drawn as smooth as the display's clock, not the physics steps' 50 a second; not
      // with --fixed-step, whose frames must be the same on every run.
      game->loop->SetDrawBetweenSteps(!options.fixedStep);
      power.ApplyLook(game->loop->GetSystem<engine::RenderSystem>(), game->gles,
                      adaptive ? governor.samples() : options.msaa.value_or(RunnerOptions::kDefaultMsaa));
      lookApplied = game->loop.get();
    }
    const std::clock_t cpuBefore = std::clock();
    // With --fixed-step the frame still waits for its pacing, but game time moves by whole
    // simulated frames.
    const float frameSeconds = clock.Next();
    StepFrame(*game, setup.replay->FrameSeconds(options.fixedStep ? SimulatedFrame(options, power) : frameSeconds,
                                                !options.fixedStep));
    FieldReportsFrameDone();
    cpuSeconds += static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    ++frames;
    if (auto* renderSystem = game->loop->GetSystem<engine::RenderSystem>()) {
      const engine::RenderStats& stats = renderSystem->lastStats();
      drawCalls += stats.drawCalls;
      triangles += stats.triangles;
      mostDrawCalls = std::max<long long>(mostDrawCalls, stats.drawCalls);
      mostTriangles = std::max<long long>(mostTriangles, stats.triangles);
    }
    if (contrast)
      if (auto* renderSystem = game->loop->GetSystem<engine::RenderSystem>())
        contrast->AfterFrame(game->loop->scene(), *renderSystem, window);
    // The last frame of a bounded run, or the frame of --frames, is the screenshot.
    const bool last = budget.Finished(options);
    if (!options.screenshotFile.empty() && last && !shotTaken) {
      shotTaken = true;
      if (!window.SaveScreenshot(options.screenshotFile))
        engine::Log::Error("Could not write the screenshot " + options.screenshotFile);
    }
    window.SwapBuffers();
    LogFirstFrame("window");
    const auto shown = std::chrono::steady_clock::now();
    if (frames > 1) {
      const double work = window.lastFrameWorkSeconds();
      pacing.Add(std::chrono::duration<double>(shown - lastShown).count(), work,
                 engine::Application::EffectiveFrameRate());
      // Battery mode has no anti-aliasing to lower: its frames say nothing of what it costs.
      if (!power.active() && governor.Observe(work) && game->gles) {
        game->gles->SetSceneSamples(governor.samples());
        engine::Log::Info((governor.samples() > 1
                               ? "Anti-aliasing lowered to " + std::to_string(governor.samples()) + "x"
                               : std::string("Anti-aliasing off")) +
                          ": " + governor.reason());
      }
    }
    lastShown = shown;
    if (!last && !TakeChanges(watch, game, setup, budget, error)) return 2;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
  if (frames > 0 && wall > 0) {
    // The whole process, pacing waits and every thread included: what the device's battery pays.
    const double processCpu = ProcessCpuSeconds() - processCpuStart;
    char line[400];
    std::snprintf(line, sizeof line,
                  "Window frames: %lld in %.2f s, %.1f fps, %.2f ms CPU a frame on all threads, "
                  "%.1f draw calls a frame (at most %lld), %.0f triangles a frame (at most %lld), "
                  "%.2f ms process CPU a frame (all threads, swaps included)",
                  frames, wall, frames / wall, 1000.0 * cpuSeconds / frames, static_cast<double>(drawCalls) / frames,
                  mostDrawCalls, static_cast<double>(triangles) / frames, mostTriangles, 1000.0 * processCpu / frames);
    engine::Log::Info(line);
    std::snprintf(line, sizeof line, "Process CPU: %.2f ms a frame, %.1f ms a second (all threads, getrusage)",
                  1000.0 * processCpu / frames, 1000.0 * processCpu / wall);
    engine::Log::Info(line);
  }
  if (const std::string summary = pacing.PacingLine(); !summary.empty()) engine::Log::Info(summary);
  if (const std::string summary = pacing.WorkLine(); !summary.empty()) engine::Log::Info(summary);
  if (contrast) WriteContrastReport(*contrast, options.contrastReport);
  if (!options.screenshotFile.empty() && !shotTaken && !window.SaveScreenshot(options.screenshotFile))
    engine::Log::Error("Could not write the screenshot " + options.screenshotFile);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<RunnerOptions> parsed = ParseRunnerOptions(argc, argv, error);
  if (!parsed) {
    std::fprintf(stderr, "runner: %s\n%s", error.c_str(), RunnerUsage());
    return 2;
  }
  const RunnerOptions& options = *parsed;
  if (options.help) {
    std::printf("%s", RunnerUsage());
    return 0;
  }
  if (options.hashPassword) return HashPassword();
  ReplaySession replay;
  if (!replay.Prepare(*parsed, options.assetsDir.empty() ? RUNNER_DEFAULT_ASSETS : options.assetsDir, error))
    return Fail(error);
  GameSetup setup;
  setup.options = &options;
  setup.replay = &replay;
  if (!options.scriptFile.empty()) {
    std::string text;
    if (!engine::Files::ReadText(options.scriptFile, text))
      return Fail("cannot read the script \"" + options.scriptFile + "\"");
    if (!ParseRunnerScript(text, options.scriptFile, setup.scriptSteps, error)) return Fail(error);
  }

  LogFile logFile;
  if (!options.logFile.empty() && !logFile.Open(options.logFile))
    return Fail("cannot write the log file \"" + options.logFile + "\"");
  // Headless runs keep stderr for warnings and errors; the log file gets every line.
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);

  const bool checking = options.checkLevels || options.checkSections || options.Mapping();
  std::string dataDir = options.dataDir;
  if (checking && dataDir.empty()) {
    // The checker and the maps never play on the player's own progress.
    std::string pattern = (std::filesystem::temp_directory_path() / "runner-check-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return Fail("cannot create a temporary data folder for the level check");
    dataDir = pattern;
  }
  if (!dataDir.empty()) {
    if (!engine::Files::CreateDirectories(dataDir)) return Fail("cannot create the data folder \"" + dataDir + "\"");
    engine::PersistentDataFolder::Set(dataDir);
  }
  // One instance per data folder: a second one says so (an error in the log, a notice on the
  // screen) and plays on without saving, so neither overwrites the other's files.
  engine::PersistentDataFolder::Lock();
  Watch watch;
  if (options.watch) {
    // Every game the session restarts draws the same levels: the seed given, or one drawn now.
    watch.seed = options.seed ? *options.seed : static_cast<int>(std::random_device{}() & 0x7fffffff);
    engine::RandomSource::FixSeed(watch.seed);
  } else if (options.seed) {
    engine::RandomSource::FixSeed(*options.seed);
  }
  engine::Application::SetDevMode(options.dev);
  engine::PowerSaving::SetCommandLine(options.battery);
  PellorAds::AdsStandInSettings ads;
  ads.mode = *PellorAds::ParseAdsMode(options.adsMode);
  ads.showSeconds = static_cast<float>(options.adsSeconds);
  // In the window the show is drawn and the viewer skips or closes it.
  ads.viewerCloses = options.adsViewerCloses.value_or(!options.headless);
  PellorAds::Advertisement::Configure(ads);
  engine::Application::SetPlaying(true);

  setup.assetsDir = options.assetsDir.empty() ? RUNNER_DEFAULT_ASSETS : options.assetsDir;
#if !defined(__ANDROID__)
  // Android's packed assets are no folder of the file system; a missing file is named at load.
  if (!std::filesystem::is_directory(setup.assetsDir)) return Fail("no content folder at \"" + setup.assetsDir + "\"");
#endif
  // Death events name the content they happened on; a heat map keeps only this content's.
  AnalyticsController::SetContentHash(ContentHash(setup.assetsDir));
  if (!options.heatFile.empty() &&
      !ReadHeatDeaths(options.heatLogs, AnalyticsController::ContentHash(), setup.heat, error))
    return Fail(error);
  if (options.watch) {
    watch.watcher = std::make_unique<engine::FileWatcher>(setup.assetsDir);
    if (!watch.watcher->Start(&error)) return Fail("--watch: " + error);
    engine::Log::Info("Watching " + setup.assetsDir + (watch.watcher->Notified() ? "" : " (by scanning)") +
                      " for changes; seed " + std::to_string(watch.seed));
  }

  // The language the interface's texts start in: the device's, unless --lang names one.
  // A pseudo-locale code ("en-XA", "ar-XB") makes every text pseudo, built from the default one.
  if (!options.lang.empty()) engine::DeviceLanguage::SetOverride(options.lang);
  TAMRIK::PellorToolkit::Localization::LocalizationManager::UsePseudoLocale(
      TAMRIK::PellorToolkit::Localization::PseudoLocaleFromCode(options.lang));
  engine::RegisterEngineTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  game::RegisterGameTypes();

  // The window outlives every game: GL objects are freed while the context still exists.
  engine::Window window;
  if (!options.headless) {
    if (NoDisplay())
      return Fail(
          "no display to open the game window on: run with --headless, under xvfb-run for a visible window, or "
          "with SDL_VIDEODRIVER=offscreen for an offscreen one");
    // The window has one sample a pixel: the renderer anti-aliases the 3D views itself, so
    // that a slow device can give it up without a new context.
    engine::WindowOptions windowOptions;
    windowOptions.samples = 0;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    if (!window.Open(windowOptions, &error)) return Fail("cannot open the game window: " + error);
    engine::Url::SetOpener(&engine::Url::OpenInSystemBrowser);
  }

#if defined(__ANDROID__)
  // The real vibrator and settings, through the activity SDL runs the game in.
  std::unique_ptr<engine::AndroidBridge> androidBridge = engine::JniAndroidBridge::ForPlayerActivity();
#else
  std::unique_ptr<engine::AndroidBridge> androidBridge = std::make_unique<engine::HostAndroidBridge>();
#endif
  engine::AndroidBridge::SetCurrent(androidBridge.get());
  ApplySafeArea(options.safeArea);
  engine::Log::Info("Data folder: " + engine::PersistentDataFolder::Path());
  StartAccessibility(options);
  replay.Begin();
  // A watched session waits for content changes without frames: no hang to report there.
  if (!options.watch) StartFieldReports(replay);
  std::unique_ptr<Game> game = BuildGame(setup, std::make_unique<engine::AssetDatabase>(setup.assetsDir), error);
  if (!game) return Fail(error);
  if (game->gles) {
    const int samples = game->gles->SceneSamples();
    engine::Log::Info(samples > 1
                          ? std::to_string(samples) + "x anti-aliasing" +
                                (options.msaa || options.fixedStep ? "" : ", lowered if frames miss the frame rate")
                          : std::string("No anti-aliasing"));
  }

  Budget budget;
  budget.replay = setup.replay;
#if defined(__EMSCRIPTEN__)
  // In a browser page the browser calls each frame; main's objects live on with the page.
  if (!options.headless) RunWebPage(*game->loop, window, options.fixedStep);
#endif
  int status = options.headless ? RunHeadless(game, setup, budget, watch, error)
                                : RunWindow(game, setup, budget, watch, window, error);
  if (status == 2 && !error.empty()) {
    EndGame(game, budget);
    return Fail(error);
  }
  const std::string scriptFailure = game->script ? game->script->failure() : "";
  EndGame(game, budget);
  engine::AndroidBridge::SetCurrent(nullptr);
  engine::Log::Info("Runner stopped after " + std::to_string(budget.framesBefore) + " frames");
  if (!replay.Finish(error)) return Fail(error);
  if (!scriptFailure.empty()) return Fail(scriptFailure);
  return status;
}
