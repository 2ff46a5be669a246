// The browser's frame callback, the page's visibility and storage hooks, and the small state
// report the browser tests read (tools/web/test_web.py).
#include "WebPage.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "RunnerTrace.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/app/AppController.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/GamePause.h"
#include "toolkit/persistence/SaveWriter.h"

// The page's script (tools/web/pre.js) copies the data folder to IndexedDB.
EM_JS(void, RunnerCopySavesOut, (), { Module.runnerSyncSaves(); });

namespace {

/// A frame longer than this (a stalled tab) advances the game by this much only.
constexpr double kLongestFrameSeconds = 0.1;

struct Page {
  engine::Engine* loop = nullptr;
  engine::Window* window = nullptr;
  bool fixedStep = false;
  double lastFrameMs = 0;
  unsigned long long writesCopied = 0;
  // Frame statistics for the state report: frames and their times over the last second.
  std::vector<double> recentFrameMs;
};
Page page;

void CopySavesOutWhenWritten() {
  const unsigned long long done = engine::Files::AtomicWritesDone();
  if (done == page.writesCopied) return;
  page.writesCopied = done;
  RunnerCopySavesOut();
}

void Frame(void*) {
  const double now = emscripten_get_now();
  // The page's time to its first frame, for the load figures (tools/web/test_web.py).
  if (page.lastFrameMs == 0 && page.recentFrameMs.empty()) EM_ASM({ Module.runnerFirstFrameMs = performance.now(); });
  const double seconds = page.lastFrameMs > 0 ? (now - page.lastFrameMs) / 1000.0 : 1.0 / 60.0;
  page.lastFrameMs = now;
  page.recentFrameMs.push_back(now);
  page.recentFrameMs.erase(page.recentFrameMs.begin(),
                           std::find_if(page.recentFrameMs.begin(), page.recentFrameMs.end(),
                                        [now](double t) { return t >= now - 1000.0; }));
  page.window->PollEvents();
  page.loop->Step(page.fixedStep ? 1.0f / 60.0f : static_cast<float>(std::min(seconds, kLongestFrameSeconds)));
  page.window->SwapBuffers();
  CopySavesOutWhenWritten();
}

// A hidden page (another tab, the home screen) gets no frames: the run is paused now, as on a
// phone's focus loss, and what was saved is copied out while the page may still be closed.
EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  const bool visible = !event->hidden;
  page.loop->SetFocus(visible);
  if (!visible) {
    TAMRIK::PellorToolkit::SaveWriter::FlushAll();
    RunnerCopySavesOut();
    page.writesCopied = engine::Files::AtomicWritesDone();
  }
  // The frame after a long hide is no long frame.
  page.lastFrameMs = 0;
  return EM_FALSE;
}

CoreController* FindCore() {
  std::vector<CoreController*> cores;
  page.loop->scene().FindComponents(cores);
  return cores.empty() ? nullptr : cores.front();
}

AppController* FindApp() {
  std::vector<AppController*> apps;
  page.loop->scene().FindComponents(apps);
  return apps.empty() ? nullptr : apps.front();
}

}  // namespace

void RunWebPage(engine::Engine& loop, engine::Window& window, bool fixedStep) {
  page.loop = &loop;
  page.fixedStep = fixedStep;
  page.window = &window;
  page.writesCopied = engine::Files::AtomicWritesDone();
  // Touches, the mouse (as a finger) and keys reach the engine's input queue.
  window.SetEventCallback([](const SDL_Event& e) { engine::Input::HandleSdlEvent(e); });
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
  // The browser paces the frames (its animation frame); the call does not return.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 1);
  __builtin_unreachable();
}

extern "C" {

/// The page's hide: every pending save written, then copied out (pre.js calls it at pagehide).
EMSCRIPTEN_KEEPALIVE void runner_web_flush_saves() {
  TAMRIK::PellorToolkit::SaveWriter::FlushAll();
  page.writesCopied = engine::Files::AtomicWritesDone();
}

/// What the browser tests check, as one JSON object: the run's state, the time ratio and
/// energy, whether the game is paused, the saved level and coins, the screen's size, the menu
/// on top, and the frames of the last second.
EMSCRIPTEN_KEEPALIVE const char* runner_web_state() {
  static std::string out;
  if (!page.loop) return "{}";
  const CoreController* core = FindCore();
  AppController* app = FindApp();
  char text[600];
  std::snprintf(text, sizeof text,
                "{\"frame\":%lld,\"state\":\"%s\",\"ratio\":%.4f,\"energy\":%.4f,\"timeScale\":%.3f,"
                "\"paused\":%s,\"level\":%lld,\"coins\":%lld,\"best\":%lld,\"width\":%d,\"height\":%d,"
                "\"touches\":%d,\"fps\":%zu}",
                static_cast<long long>(engine::Time::FrameCount()), core ? RunnerTrace::StateName(*core) : "NONE",
                TimeRatio::currentRatio(), TimeRatio::currentEnergy(), engine::Time::TimeScale(),
                GamePause::IsHeld(PauseReason::Player) ? "true" : "false",
                app ? static_cast<long long>(app->GetPlayerLevel()) : -1LL,
                app ? static_cast<long long>(app->GetCurrencies()) : -1LL,
                app ? static_cast<long long>(app->GetBestScore()) : -1LL, engine::Screen::width(),
                engine::Screen::height(), engine::Input::touchCount(), page.recentFrameMs.size());
  out = text;
  return out.c_str();
}

/// Where the interface object at the "/" path is, for a test's finger: its centre as a
/// fraction of the canvas from the top left, whether it is shown, and whether a tap there would
/// reach it now. "null" when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* runner_web_locate(const char* path) {
  static std::string out;
  engine::GameObject* target = page.loop ? page.loop->scene().Find(path) : nullptr;
  const engine::RectTransform* rect = target ? target->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return "null";
  const engine::Vec2 centre = rect->GetScreenRect().center();
  const bool tappable = engine::EventSystem::Tappable(*target) && engine::EventSystem::TakesPresses(*target);
  char text[160];
  std::snprintf(text, sizeof text, "{\"x\":%.5f,\"y\":%.5f,\"active\":%s,\"tappable\":%s}",
                centre.x / std::max(1, engine::Screen::width()),
                1.0f - centre.y / std::max(1, engine::Screen::height()), target->activeInHierarchy() ? "true" : "false",
                tappable ? "true" : "false");
  out = text;
  return out.c_str();
}
}
