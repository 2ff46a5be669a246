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
#include <string>
#include <vector>
#if defined(__unix__) && !defined(__ANDROID__)
#include <termios.h>
#include <unistd.h>
#endif

#include "RunnerOptions.h"
#include "RunnerScript.h"
#include "RunnerTrace.h"
#include "engine/EngineTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostAndroidBridge.h"
#include "engine/platform/Input.h"
#include "engine/platform/JniAndroidBridge.h"
#include "engine/platform/PersistentDataFolder.h"
#include "engine/platform/RandomSource.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Url.h"
#include "engine/platform/Window.h"
#include "engine/render/AntiAliasingGovernor.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/app/AppController.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/LevelChecker.h"
#include "game/core/run/CoreController.h"
#include "sdks/ads/Advertisement.h"
#include "toolkit/ToolkitTypes.h"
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

constexpr const char* kGameScene = "scenes/game.json";
constexpr float kHeadlessFrame = 1.0f / 60.0f;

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
  bool Open(const std::string& path) {
    path_ = path;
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

/// Each window frame's work, for the log's percentiles, in constant memory however long the
/// session: 0.1 ms buckets up to 100 ms (slower frames share the last), with the count over the
/// frame rate's budget and the slowest frame kept exactly.
class FrameTimes {
 public:
  explicit FrameTimes(double budgetSeconds) : budget_(budgetSeconds) {}
  void Add(double seconds) {
    ++count_;
    if (budget_ > 0 && seconds > budget_) ++over_;
    slowest_ = std::max(slowest_, seconds);
    ++buckets_[std::min(kBuckets - 1, static_cast<std::size_t>(std::max(0.0, seconds) / kBucketSeconds))];
  }
  /// Milliseconds under which the given share of the frames took (to the bucket's 0.1 ms).
  double UnderMs(double share) const {
    const auto rank = static_cast<long long>(share * static_cast<double>(count_));
    long long seen = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
      seen += buckets_[b];
      if (seen > rank) return 1000.0 * std::min(slowest_, static_cast<double>(b + 1) * kBucketSeconds);
    }
    return 1000.0 * slowest_;
  }
  /// The log line, or empty before any frame.
  std::string Summary() const {
    if (count_ == 0) return {};
    char line[300];
    std::snprintf(line, sizeof line,
                  "Frame work: median %.1f ms, 95%% of frames under %.1f ms, 99%% under %.1f ms, slowest %.2f ms; "
                  "%lld of %lld frames over the %.2f ms of the target frame rate",
                  UnderMs(0.5), UnderMs(0.95), UnderMs(0.99), 1000.0 * slowest_, over_, count_, 1000.0 * budget_);
    return line;
  }

 private:
  static constexpr std::size_t kBuckets = 1000;
  static constexpr double kBucketSeconds = 0.0001;
  double budget_;
  std::array<long long, kBuckets> buckets_{};
  long long count_ = 0, over_ = 0;
  double slowest_ = 0;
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
  a.tappable = [s](const std::string& path) {
    engine::GameObject* target = s->Find(path);
    return target && engine::EventSystem::Tappable(*target);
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

bool Finished(const RunnerOptions& o) {
  if (engine::Application::QuitRequested()) return true;
  if (o.frames && engine::Time::FrameCount() >= *o.frames) return true;
  if (o.seconds && engine::Time::UnscaledTime() + 1e-6 >= *o.seconds) return true;
  return false;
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
  std::vector<ScriptStep> scriptSteps;
  if (!options.scriptFile.empty()) {
    std::string text;
    if (!engine::Files::ReadText(options.scriptFile, text))
      return Fail("cannot read the script \"" + options.scriptFile + "\"");
    if (!ParseRunnerScript(text, options.scriptFile, scriptSteps, error)) return Fail(error);
  }

  LogFile logFile;
  if (!options.logFile.empty() && !logFile.Open(options.logFile))
    return Fail("cannot write the log file \"" + options.logFile + "\"");
  // Headless runs keep stderr for warnings and errors; the log file gets every line.
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);

  const bool checking = options.checkLevels || options.checkSections;
  std::string dataDir = options.dataDir;
  if (checking && dataDir.empty()) {
    // The checker never plays on the player's own progress.
    std::string pattern = (std::filesystem::temp_directory_path() / "runner-check-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return Fail("cannot create a temporary data folder for the level check");
    dataDir = pattern;
  }
  if (!dataDir.empty()) {
    if (!engine::Files::CreateDirectories(dataDir)) return Fail("cannot create the data folder \"" + dataDir + "\"");
    engine::PersistentDataFolder::Set(dataDir);
  }
  // One instance per data folder: a second one says so (an error in the log) and plays on
  // without saving, so neither overwrites the other's files.
  engine::PersistentDataFolder::Lock();
  if (options.seed) engine::RandomSource::FixSeed(*options.seed);
  engine::Application::SetDevMode(options.dev);
  PellorAds::AdsStandInSettings ads;
  ads.mode = *PellorAds::ParseAdsMode(options.adsMode);
  ads.showSeconds = static_cast<float>(options.adsSeconds);
  // In the window the show is drawn and the viewer skips or closes it.
  ads.viewerCloses = !options.headless;
  PellorAds::Advertisement::Configure(ads);
  engine::Application::SetPlaying(true);

  const std::string assetsDir = options.assetsDir.empty() ? RUNNER_DEFAULT_ASSETS : options.assetsDir;
#if !defined(__ANDROID__)
  // Android's packed assets are no folder of the file system; a missing file is named at load.
  if (!std::filesystem::is_directory(assetsDir)) return Fail("no content folder at \"" + assetsDir + "\"");
#endif

  // The language the interface's texts start in: the device's, unless --lang names one.
  if (!options.lang.empty()) engine::DeviceLanguage::SetOverride(options.lang);
  engine::RegisterEngineTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  game::RegisterGameTypes();

  // The window outlives the engine: GL objects are freed while the context still exists.
  engine::Window window;
  std::unique_ptr<engine::RenderBackend> backend;
  engine::GlesBackend* glesBackend = nullptr;  // owned by the render system once it exists
  if (!options.headless) {
    if (NoDisplay())
      return Fail(
          "no display to open the game window on: run with --headless, under xvfb-run for a visible window, or "
          "with SDL_VIDEODRIVER=offscreen for an offscreen one");
    // The window has one sample a pixel: the renderer anti-aliases the 3D views itself, so
    // that a slow device can give it up without a new context.
    engine::WindowOptions windowOptions;
    windowOptions.samples = 0;
    if (!window.Open(windowOptions, &error)) return Fail("cannot open the game window: " + error);
    engine::Url::SetOpener(&engine::Url::OpenInSystemBrowser);
    auto gles = engine::GlesBackend::Create(&error);
    if (!gles) return Fail("cannot start the renderer: " + error);
    gles->SetSceneSamples(options.msaa.value_or(RunnerOptions::kDefaultMsaa));
    engine::Log::Info(gles->SceneSamples() > 1
                          ? std::to_string(gles->SceneSamples()) + "x anti-aliasing" +
                                (options.msaa || options.fixedStep ? "" : ", lowered if frames miss the frame rate")
                          : std::string("No anti-aliasing"));
    glesBackend = gles.get();
    backend = std::move(gles);
  }

  engine::AssetDatabase database(assetsDir);
  engine::AssetDatabase::SetMain(&database);
#if defined(__ANDROID__)
  // The real vibrator and settings, through the activity SDL runs the game in.
  std::unique_ptr<engine::AndroidBridge> androidBridge = engine::JniAndroidBridge::ForPlayerActivity();
#else
  std::unique_ptr<engine::AndroidBridge> androidBridge = std::make_unique<engine::HostAndroidBridge>();
#endif
  engine::AndroidBridge::SetCurrent(androidBridge.get());
  auto engineLoop = std::make_unique<engine::Engine>();
  // The script pushes its events before the input system applies the frame's queue.
  ScriptRunner* script = nullptr;
  if (!options.scriptFile.empty())
    script = &engineLoop->AddSystem(std::make_unique<ScriptRunner>(
        std::move(scriptSteps), MakeScriptActions(engineLoop->scene()), options.scriptFile));
  engineLoop->AddSystem(std::make_unique<engine::InputSystem>());
  engineLoop->AddSystem(std::make_unique<engine::PhysicsWorld>());
  engineLoop->AddSystem(std::make_unique<engine::AnimationSystem>());
  engineLoop->AddSystem(std::make_unique<engine::UiSystem>());
  engineLoop->AddSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
  {
    // Sound: recorded on the simulated clock with --audio-out, silent (OpenAL Soft's null
    // device) when headless, else the default device.
    if (options.headless && options.audioOutFile.empty()) setenv("ALSOFT_DRIVERS", "null", 0);
    engine::AudioOptions audio;
    audio.outFile = options.audioOutFile;
    engineLoop->AddSystem(std::make_unique<engine::AudioSystem>(audio));
  }
  engine::Log::Info("Data folder: " + engine::PersistentDataFolder::Path());
  if (!database.LoadScene(kGameScene, engineLoop->scene(), &error)) return Fail("cannot load the game scene: " + error);
  engine::Log::Info(std::string("Scene loaded: ") + kGameScene);
  if (options.autoplay && !AutoPlayer::AddTo(engineLoop->scene()))
    return Fail("--autoplay needs an AppController in the game scene");
  LevelChecker* checker = nullptr;
  if (checking) {
    std::vector<CoreController*> cores;
    engineLoop->scene().FindComponents(cores);
    if (cores.empty()) return Fail("the level check needs a CoreController in the game scene");
    auto jobs = options.checkLevels
                    ? LevelChecker::LevelJobs(*cores.front(), options.checkFrom - 1, options.checkTo - 1)
                    : LevelChecker::SectionJobs(*cores.front());
    if (jobs.empty()) return Fail("the level check found nothing to play in that range");
    std::fprintf(stderr, "check: %zu %s to play\n", jobs.size(), options.checkLevels ? "levels" : "sections");
    checker = LevelChecker::AddTo(engineLoop->scene(), std::move(jobs));
    if (!checker) return Fail("the level check needs an AppController with a run in the game scene");
  }
  if (!options.traceFile.empty()) {
    auto trace = std::make_unique<RunnerTrace>();
    if (!trace->Open(options.traceFile)) return Fail("cannot write the trace file \"" + options.traceFile + "\"");
    engineLoop->AddSystem(std::move(trace));
  }

  if (options.headless) {
    std::size_t reported = 0;
    while (!Finished(options)) {
      engineLoop->Step(kHeadlessFrame);
      // Progress of a long check: one line a finished job.
      for (; checker && reported < checker->Results().size(); ++reported) {
        const LevelChecker::Result& r = checker->Results()[reported];
        std::fprintf(stderr, "check: %s %s (%zu done)\n", r.name.c_str(),
                     r.passed ? (r.firstAttempt ? "passed" : "passed after a retry") : "NOT passed", reported + 1);
      }
    }
  } else {
    window.SetEventCallback([](const SDL_Event& e) { engine::Input::HandleSdlEvent(e); });
    RealClock clock;
    bool shotTaken = false;
    // Frame statistics for the log: real time, CPU time of the frame's step on every thread
    // (the software rasterizer's workers included, when they draw within it), draw calls.
    const auto loopStart = std::chrono::steady_clock::now();
    double cpuSeconds = 0;
    long long frames = 0, drawCalls = 0, triangles = 0, mostTriangles = 0, mostDrawCalls = 0;
    auto* renderSystem = engineLoop->GetSystem<engine::RenderSystem>();
    const int targetFps = engine::Application::targetFrameRate();
    const double frameBudget = targetFps > 0 ? 1.0 / targetFps : 0.0;
    // Each frame's work before pacing: whether a frame rate holds is told by its slow frames.
    FrameTimes frameWork(frameBudget);
    // A fixed --msaa is kept, and so is the default with --fixed-step, whose frames must not
    // depend on the machine's speed; otherwise the default gives way when the device cannot
    // afford it.
    const bool adaptive = !options.msaa && !options.fixedStep && glesBackend;
    engine::AntiAliasingGovernor governor(adaptive ? glesBackend->SceneSamples() : 0, frameBudget);
    while (!Finished(options)) {
      const engine::WindowEvents events = window.PollEvents();
      if (events.quit) break;
      if (events.focusChanged) engineLoop->SetFocus(events.focused);
      const std::clock_t cpuBefore = std::clock();
      // With --fixed-step the frame still waits for its pacing, but game time moves by whole
      // simulated frames.
      const float frameSeconds = clock.Next();
      engineLoop->Step(options.fixedStep ? kHeadlessFrame : frameSeconds);
      cpuSeconds += static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
      ++frames;
      if (renderSystem) {
        const engine::RenderStats& stats = renderSystem->lastStats();
        drawCalls += stats.drawCalls;
        triangles += stats.triangles;
        mostDrawCalls = std::max<long long>(mostDrawCalls, stats.drawCalls);
        mostTriangles = std::max<long long>(mostTriangles, stats.triangles);
      }
      // The last frame of a bounded run, or the frame of --frames, is the screenshot.
      const bool last = Finished(options);
      if (!options.screenshotFile.empty() && last && !shotTaken) {
        shotTaken = true;
        if (!window.SaveScreenshot(options.screenshotFile))
          engine::Log::Error("Could not write the screenshot " + options.screenshotFile);
      }
      window.SwapBuffers();
      if (frames > 1) {
        const double work = window.lastFrameWorkSeconds();
        frameWork.Add(work);
        if (governor.Observe(work)) {
          glesBackend->SetSceneSamples(governor.samples());
          engine::Log::Info((governor.samples() > 1
                                 ? "Anti-aliasing lowered to " + std::to_string(governor.samples()) + "x"
                                 : std::string("Anti-aliasing off")) +
                            ": " + governor.reason());
        }
      }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
    if (frames > 0 && wall > 0) {
      char line[300];
      std::snprintf(line, sizeof line,
                    "Window frames: %lld in %.2f s, %.1f fps, %.2f ms CPU a frame on all threads, "
                    "%.1f draw calls a frame (at most %lld), %.0f triangles a frame (at most %lld)",
                    frames, wall, frames / wall, 1000.0 * cpuSeconds / frames, static_cast<double>(drawCalls) / frames,
                    mostDrawCalls, static_cast<double>(triangles) / frames, mostTriangles);
      engine::Log::Info(line);
    }
    if (const std::string summary = frameWork.Summary(); !summary.empty()) engine::Log::Info(summary);
    if (!options.screenshotFile.empty() && !shotTaken && !window.SaveScreenshot(options.screenshotFile))
      engine::Log::Error("Could not write the screenshot " + options.screenshotFile);
  }

  int status = 0;
  if (checker) {
    std::printf("%s", checker->Table().c_str());
    const std::string report =
        engine::PersistentDataFolder::Path() + (options.checkLevels ? "/level-check.json" : "/section-check.json");
    if (!engine::Files::WriteTextAtomic(report, checker->Json()))
      engine::Log::Error("Could not write the check report " + report);
    else
      std::printf("report: %s\n", report.c_str());
    if (!checker->Done()) {
      std::fprintf(stderr, "runner: the check stopped before every job was played\n");
      status = 1;
    } else if (!checker->AllPassed()) {
      std::fprintf(stderr, "runner: the check found something the built-in player cannot pass\n");
      status = 1;
    }
  }
  const long long frames = static_cast<long long>(engine::Time::FrameCount());
  const std::string scriptFailure = script ? script->failure() : "";
  engineLoop->Shutdown();
  engineLoop.reset();
  engine::AndroidBridge::SetCurrent(nullptr);
  // Saves still on their way to the disk are written before the process ends.
  TAMRIK::PellorToolkit::SaveWriter::FlushAll();
  engine::Log::Info("Runner stopped after " + std::to_string(frames) + " frames");
  if (!scriptFailure.empty()) return Fail(scriptFailure);
  return status;
}
