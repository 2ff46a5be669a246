// The runner executable: parses the command line, loads the game scene and runs the frame
// loop headless (simulated 1/60 s frames) until the requested frames or seconds are played.
// On Android the same code is the app's native library, started by SDL's activity.
#include <SDL.h>  // on Android, renames main to the SDL_main that SDL's activity calls

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RunnerOptions.h"
#include "RunnerScript.h"
#include "RunnerTrace.h"
#include "engine/EngineTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostAndroidBridge.h"
#include "engine/platform/Input.h"
#include "engine/platform/JniAndroidBridge.h"
#include "engine/platform/PersistentDataFolder.h"
#include "engine/platform/RandomSource.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/app/AppController.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/run/CoreController.h"
#include "toolkit/ToolkitTypes.h"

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

/// Writes every log line as "LEVEL message", flushed at once so a crash keeps the log.
class LogFile {
 public:
  bool Open(const std::string& path) {
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) return false;
    handle_ = engine::Log::AddSink([this](const engine::LogEntry& e) {
      out_ << engine::Log::LevelName(e.level) << ' ' << e.message << '\n';
      out_.flush();
    });
    return true;
  }
  ~LogFile() {
    if (handle_) engine::Log::RemoveSink(handle_);
  }

 private:
  std::ofstream out_;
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
    auto* rect = target ? target->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    const engine::Vec2 centre = rect->GetScreenRect().center();
    engine::Input::PushTouch(engine::TouchPhase::Began, centre.x, centre.y);
    engine::Input::PushTouch(engine::TouchPhase::Ended, centre.x, centre.y);
    return true;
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

  if (!options.dataDir.empty()) {
    if (!engine::Files::CreateDirectories(options.dataDir))
      return Fail("cannot create the data folder \"" + options.dataDir + "\"");
    engine::PersistentDataFolder::Set(options.dataDir);
  }
  if (options.seed) engine::RandomSource::FixSeed(*options.seed);
  engine::Application::SetDevMode(options.dev);
  engine::Application::SetPlaying(true);

  const std::string assetsDir = options.assetsDir.empty() ? RUNNER_DEFAULT_ASSETS : options.assetsDir;
#if !defined(__ANDROID__)
  // Android's packed assets are no folder of the file system; a missing file is named at load.
  if (!std::filesystem::is_directory(assetsDir)) return Fail("no content folder at \"" + assetsDir + "\"");
#endif

  engine::RegisterEngineTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  game::RegisterGameTypes();

  // The window outlives the engine: GL objects are freed while the context still exists.
  engine::Window window;
  std::unique_ptr<engine::RenderBackend> backend;
  if (!options.headless) {
    if (!window.Open({}, &error)) return Fail("cannot open the game window: " + error);
    auto gles = engine::GlesBackend::Create(&error);
    if (!gles) return Fail("cannot start the renderer: " + error);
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
  if (!options.scriptFile.empty())
    engineLoop->AddSystem(std::make_unique<ScriptRunner>(std::move(scriptSteps), MakeScriptActions(engineLoop->scene()),
                                                         options.scriptFile));
  engineLoop->AddSystem(std::make_unique<engine::InputSystem>());
  engineLoop->AddSystem(std::make_unique<engine::PhysicsWorld>());
  engineLoop->AddSystem(std::make_unique<engine::AnimationSystem>());
  engineLoop->AddSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
  engine::Log::Info("Data folder: " + engine::PersistentDataFolder::Path());
  if (!database.LoadScene(kGameScene, engineLoop->scene(), &error)) return Fail("cannot load the game scene: " + error);
  engine::Log::Info(std::string("Scene loaded: ") + kGameScene);
  if (options.autoplay && !AutoPlayer::AddTo(engineLoop->scene()))
    return Fail("--autoplay needs an AppController in the game scene");
  if (!options.traceFile.empty()) {
    auto trace = std::make_unique<RunnerTrace>();
    if (!trace->Open(options.traceFile)) return Fail("cannot write the trace file \"" + options.traceFile + "\"");
    engineLoop->AddSystem(std::move(trace));
  }

  if (options.headless) {
    while (!Finished(options)) engineLoop->Step(kHeadlessFrame);
  } else {
    window.SetEventCallback([](const SDL_Event& e) { engine::Input::HandleSdlEvent(e); });
    RealClock clock;
    bool shotTaken = false;
    // Frame statistics for the log: real time, CPU time of the frame's work, draw calls.
    const auto loopStart = std::chrono::steady_clock::now();
    double cpuSeconds = 0;
    long long frames = 0, drawCalls = 0;
    auto* renderSystem = engineLoop->GetSystem<engine::RenderSystem>();
    while (!Finished(options)) {
      const engine::WindowEvents events = window.PollEvents();
      if (events.quit) break;
      if (events.focusChanged) engineLoop->SetFocus(events.focused);
      const std::clock_t cpuBefore = std::clock();
      engineLoop->Step(clock.Next());
      cpuSeconds += static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
      ++frames;
      if (renderSystem) drawCalls += renderSystem->lastStats().drawCalls;
      // The last frame of a bounded run, or the frame of --frames, is the screenshot.
      const bool last = Finished(options);
      if (!options.screenshotFile.empty() && last && !shotTaken) {
        shotTaken = true;
        if (!window.SaveScreenshot(options.screenshotFile))
          engine::Log::Error("Could not write the screenshot " + options.screenshotFile);
      }
      window.SwapBuffers();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
    if (frames > 0 && wall > 0) {
      char line[200];
      std::snprintf(line, sizeof line,
                    "Window frames: %lld in %.2f s, %.1f fps, %.2f ms CPU a frame, %.1f draw calls a frame", frames,
                    wall, frames / wall, 1000.0 * cpuSeconds / frames, static_cast<double>(drawCalls) / frames);
      engine::Log::Info(line);
    }
    if (!options.screenshotFile.empty() && !shotTaken && !window.SaveScreenshot(options.screenshotFile))
      engine::Log::Error("Could not write the screenshot " + options.screenshotFile);
  }

  const long long frames = static_cast<long long>(engine::Time::FrameCount());
  engineLoop->Shutdown();
  engineLoop.reset();
  engine::AndroidBridge::SetCurrent(nullptr);
  engine::Log::Info("Runner stopped after " + std::to_string(frames) + " frames");
  return 0;
}
