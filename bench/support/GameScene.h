// The real game scene headless, as the frame benchmarks load it: the engine with the systems of
// a headless run but sound (input, physics, animation, interface, render with a null backend),
// the built-in content, a fixed random seed, and optionally every level drawn with a given
// number of sections.
#pragma once

#include <memory>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/PersistentDataFolder.h"
#include "engine/platform/RandomSource.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/app/AppController.h"
#include "game/core/def/CoreDef.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"

#ifndef RUNNER_ASSETS_DIR
#define RUNNER_ASSETS_DIR "assets"
#endif

namespace benchgame {

constexpr float kFrame = 1.0f / 60.0f;

struct GameScene {
  // Every service the scene sets (data folder, main database, seed) ends with it.
  engine::EngineContext::Scope context;
  testsupport::TempDir data;
  engine::AssetDatabase db{RUNNER_ASSETS_DIR};
  std::unique_ptr<engine::Engine> engine;
  AppController* app = nullptr;

  /// sections > 0: every level of the table is drawn with that many sections (no forced
  /// ones), so that the level behind the menu and each run is that long.
  explicit GameScene(int sections = 0, int seed = 11) {
    engine::Log::SetConsoleEnabled(false);
    engine::RegisterEngineTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    game::RegisterGameTypes();
    engine::PersistentDataFolder::Set(data.Path());
    engine::AssetDatabase::SetMain(&db);  // sound clips load their files from the main database
    engine::RandomSource::FixSeed(seed);
    if (sections > 0) {
      // The scene refers to this same cached definition, so the change reaches its first level.
      CoreDef* def = db.Load<CoreDef>("defs/CoreDef.json");
      if (!def) return;
      for (LevelDef& level : def->levels) {
        level.forcedSections.clear();
        level.sectionCount = sections;
      }
    }
    engine = std::make_unique<engine::Engine>();
    // In the runner's order: the built-in player's touches go through the input system.
    engine->AddSystem(std::make_unique<engine::InputSystem>());
    engine->AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine->AddSystem(std::make_unique<engine::AnimationSystem>());
    engine->AddSystem(std::make_unique<engine::UiSystem>());
    engine->AddSystem(std::make_unique<engine::RenderSystem>());
    if (!db.LoadScene("scenes/game.json", engine->scene())) return;
    engine->Step(kFrame);  // the first frame warms up the saved level behind the menu
    std::vector<AppController*> apps;
    engine->scene().FindComponents(apps);
    if (!apps.empty()) app = apps.front();
  }
  ~GameScene() {
    if (engine) engine->Shutdown();
  }
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  bool ok() const { return app != nullptr; }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) engine->Step(kFrame);
  }
};

}  // namespace benchgame
