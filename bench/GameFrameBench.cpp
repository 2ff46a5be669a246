// A placed level of the real game content with the runner running: the cost of one physics
// step (components' steps plus the trigger overlap pass) and of one whole simulated frame
// (frame update plus its physics steps, headless rendering bookkeeping included), with the
// heap allocations per frame once the run is under way.
#include <benchmark/benchmark.h>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/app/AppController.h"
#include "support/AllocationCounter.h"
#include "support/GameScene.h"

namespace {

// The first level two seconds into its run.
struct RunningLevel {
  benchgame::GameScene game;
  engine::Engine* engine = nullptr;
  bool ok = false;

  RunningLevel() {
    if (!game.ok()) return;
    engine = game.engine.get();
    game.app->Go();
    engine->GetSystem<engine::PhysicsWorld>()->Prewarm(4);
    game.Steps(120);
    ok = true;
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
