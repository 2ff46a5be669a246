// A placed level of the real game content with the runner running: the cost of one physics
// step (components' steps plus the trigger overlap pass) and of one whole simulated frame
// (frame update plus its physics steps, headless rendering bookkeeping included), with the
// heap allocations per frame once the run is under way.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PersistentDataFolder.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"
#include "game/app/AppController.h"
#include "game/core/run/CoreController.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"

#ifndef RUNNER_ASSETS_DIR
#define RUNNER_ASSETS_DIR "assets"
#endif

#include "support/AllocationCounter.h"

namespace {

struct RunningLevel {
  testsupport::TempDir data;
  engine::AssetDatabase db{RUNNER_ASSETS_DIR};
  std::unique_ptr<engine::Engine> engine;
  bool ok = false;

  RunningLevel() {
    engine::Log::SetConsoleEnabled(false);
    engine::RegisterEngineTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    game::RegisterGameTypes();
    engine::PersistentDataFolder::Set(data.Path());
    engine::AssetDatabase::SetMain(&db);  // sound clips load their files from the main database
    engine = std::make_unique<engine::Engine>();
    engine->AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine->AddSystem(std::make_unique<engine::AnimationSystem>());
    engine->AddSystem(std::make_unique<engine::RenderSystem>());
    if (!db.LoadScene("scenes/game.json", engine->scene())) return;
    engine->Step(1.0f / 60.0f);  // the first frame warms up the saved level
    std::vector<AppController*> apps;
    engine->scene().FindComponents(apps);
    if (apps.empty()) return;
    apps.front()->Go();
    engine->GetSystem<engine::PhysicsWorld>()->Prewarm(4);
    for (int i = 0; i < 120; ++i) engine->Step(1.0f / 60.0f);  // two seconds into the run
    ok = true;
  }
  ~RunningLevel() {
    if (engine) engine->Shutdown();
    engine::AssetDatabase::SetMain(nullptr);
    engine::PersistentDataFolder::Reset();
  }
};

void PlacedLevelPhysicsStep(benchmark::State& state) {
  RunningLevel level;
  if (!level.ok) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  engine::Scene& scene = level.engine->scene();
  auto* world = level.engine->GetSystem<engine::PhysicsWorld>();
  engine::Time::Mutable().inPhysicsStep = true;
  for (auto _ : state) {
    scene.RunPhysicsStep();
    world->OnPhysicsStep(scene);
  }
  engine::Time::Mutable().inPhysicsStep = false;
  state.counters["colliders"] = static_cast<double>(world->ColliderCount());
}
BENCHMARK(PlacedLevelPhysicsStep);

void WholeFrame(benchmark::State& state) {
  RunningLevel level;
  if (!level.ok) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  long long frames = 0;
  long long allocatingFrames = 0;
  const long long before = benchalloc::Count();
  for (auto _ : state) {
    const long long frameStart = benchalloc::Count();
    level.engine->Step(1.0f / 60.0f);
    ++frames;
    if (benchalloc::Count() != frameStart) ++allocatingFrames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(benchalloc::Count() - before) / static_cast<double>(frames);
  // Share of frames that allocated at all: events such as a save of the player's record
  // allocate on their own frame, while ordinary frames should not.
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / static_cast<double>(frames);
}
BENCHMARK(WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
