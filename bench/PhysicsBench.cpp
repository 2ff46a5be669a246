// Cost of the physics world's overlap pass over a level of many static boxes with one moving
// trigger, and the heap allocations each pass makes (global operator new and Bullet's own).
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "../tests/engine/physics/PhysicsScenes.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"

namespace {

using engine::BoxCollider;
using engine::Engine;
using engine::PhysicsWorld;
using engine::Vec3;

// N unit boxes spaced 2 apart along x (the tests' static row) and a trigger box the size of
// the runner's sensor, which touches a new box every few steps.
struct Level {
  Engine engine;
  PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  BoxCollider* sensor = nullptr;
  physicstest::TouchRecorder* recorder = nullptr;
  float length = 0;

  explicit Level(int count) {
    physicstest::BuildStaticBoxRow(engine.scene(), count);
    engine::GameObject& go = engine.scene().CreateGameObject("sensor");
    go.transform().SetPosition({-1, 0.5f, 0});
    sensor = &go.AddComponent<BoxCollider>();
    sensor->isTrigger = true;
    sensor->size = {0.5f, 1, 0.5f};
    recorder = &go.AddComponent<physicstest::TouchRecorder>();
    length = 2.0f * static_cast<float>(count);
  }
  void Pass() { world.OnPhysicsStep(engine.scene()); }
};

// One overlap pass per iteration while the trigger sweeps along the row (runner speed:
// 0.25 per 0.02 s step), entering and leaving boxes as it goes.
void BM_OverlapPassSweep(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  level.world.Prewarm(4);
  float x = 0;
  level.Pass();
  long long counted = 0;
  const int touchesBefore = level.recorder->count;
  for (auto _ : state) {
    // Counted around the step only: the benchmark library allocates between batches.
    const long long before = benchalloc::Count();
    x += 0.25f;
    if (x > level.length) x = 0;
    level.sensor->transform().SetPosition({x, 0.5f, 0});
    level.Pass();
    counted += benchalloc::Count() - before;
  }
  state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
  state.counters["enters/step"] = benchmark::Counter(static_cast<double>(level.recorder->count - touchesBefore),
                                                     benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapPassSweep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The steady state: the trigger moves every step but stays inside one box, so nothing enters
// or leaves. Expected to allocate nothing.
void BM_OverlapPassSteady(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  level.world.Prewarm(4);
  level.sensor->transform().SetPosition({1000, 0.5f, 0});
  level.Pass();
  // The first move inside the tree sizes Bullet's traversal stacks; that is warm-up.
  level.sensor->transform().SetPosition({1000.01f, 0.5f, 0});
  level.Pass();
  long long counted = 0;
  float wobble = 0.01f;
  for (auto _ : state) {
    const long long before = benchalloc::Count();
    wobble = -wobble;
    level.sensor->transform().SetPosition({1000 + wobble, 0.5f, 0});
    level.Pass();
    counted += benchalloc::Count() - before;
  }
  state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapPassSteady)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The first pass after a level of N static boxes was added, with and without warm-up passes
// before it (arg 1: warm-up steps).
void BM_FirstPassAfterLoad(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto level = std::make_unique<Level>(static_cast<int>(state.range(0)));
      if (state.range(1) > 0) level->world.Prewarm(static_cast<int>(state.range(1)));
      state.ResumeTiming();
      level->Pass();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstPassAfterLoad)->Args({10000, 0})->Args({10000, 4})->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
