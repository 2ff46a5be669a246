// The shipped game scene for the screens' tests: loaded with the interface and the advertising
// stand-in as a test sets it, driven by simulated frames, taps and keys.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/platform/Input.h"
#include "engine/platform/PowerSaving.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/GamePause.h"
#include "game/core/run/RunScene.h"
#include "game/ui/UIPauseController.h"
#include "sdks/ads/Advertisement.h"
#include "support/MainDatabase.h"

namespace testsupport {

/// The shipped scene with the interface, advertising as settings say, on simulated frames.
struct ShippedScene {
  LogCapture logs;
  runtest::DataFolder data;
  MainDatabase db{RUNNER_ASSETS};
  std::unique_ptr<engine::Engine> engine;
  CoreController* core = nullptr;

  // The default for tests that are not about advertising: with no video available, a lost run goes
  // straight to the retry instead of the revive offer.
  static PellorAds::AdsStandInSettings Unavailable() {
    PellorAds::AdsStandInSettings s;
    s.mode = PellorAds::AdsMode::Unavailable;
    return s;
  }

  /// beforeLoad runs once the data folder is set, before the scene loads.
  explicit ShippedScene(PellorAds::AdsStandInSettings settings = Unavailable(),
                        const std::function<void()>& beforeLoad = nullptr) {
    engine::RegisterEngineTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    game::RegisterGameTypes();
    PellorAds::Advertisement::Configure(settings);
    engine = std::make_unique<engine::Engine>();
    engine->AddSystem(std::make_unique<engine::InputSystem>());
    engine->AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine->AddSystem(std::make_unique<engine::AnimationSystem>());
    engine->AddSystem(std::make_unique<engine::UiSystem>());
    if (beforeLoad) beforeLoad();
    std::string error;
    if (!db.LoadScene("scenes/game.json", engine->scene(), &error)) ADD_FAILURE() << error;
    core = engine->scene().Find("Game/Core")->GetComponent<CoreController>();
    Frames(5);
  }
  ~ShippedScene() { engine.reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(runtest::RunWorld::kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  /// Long enough for a screen's show or hide animation to end: a hidden screen stays active
  /// while it fades out.
  void Settle() { Seconds(0.3f); }
  bool Shown(const std::string& path) {
    engine::GameObject* o = engine->scene().Find("GameUI/" + path);
    return o && o->activeInHierarchy();
  }
  /// A player's tap: once the screen it lands on has settled (a screen that has just appeared
  /// takes no tap for a moment), then a frame.
  void Tap(const std::string& path) {
    engine::GameObject* o = engine->scene().Find("GameUI/" + path);
    ASSERT_NE(o, nullptr) << path;
    for (int i = 0; i < 60 && !engine::EventSystem::TakesPresses(*o); ++i) Frames(1);
    ASSERT_TRUE(engine::EventSystem::Tap(*o)) << "nothing shown to tap at " << path;
    Frames(1);
  }
  /// A finger's tap at a screen point through the input: down one frame, up the next.
  void TouchTap(engine::Vec2 at) {
    engine::Input::PushTouch(engine::TouchPhase::Began, at.x, at.y);
    Frames(1);
    engine::Input::PushTouch(engine::TouchPhase::Ended, at.x, at.y);
    Frames(1);
  }
  /// The screen centre of an interface object, in pixels.
  engine::Vec2 CentreOf(const std::string& path) {
    engine::GameObject* o = engine->scene().Find("GameUI/" + path);
    const auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->GetScreenRect().center() : engine::Vec2{0, 0};
  }
  void Back() {
    engine::Input::PushKey(engine::KeyCode::Escape, true);
    Frames(1);
    engine::Input::PushKey(engine::KeyCode::Escape, false);
    Frames(1);
  }
  std::string Countdown() {
    const engine::Text* t = engine->scene().Find("GameUI/Pause/Countdown/Number")->GetComponent<engine::Text>();
    return t->text();
  }
  UIPauseController* Pause() {
    engine::GameObject* p = engine->scene().Find("GameUI/Pause");
    return p ? p->GetComponent<UIPauseController>() : nullptr;
  }
  void Lose() { core->CurrentPlayer()->onMiss.Invoke(); }
  engine::Vec3 RunnerAt() { return core->CurrentPlayer()->transform().position(); }
  void StartRun() {
    Tap("MainMenu/StartButton");
    Seconds(0.5f);
    ASSERT_EQ(core->GameStateMachine.CurrentState(), core->GS_STARTED);
  }
};

}  // namespace testsupport
