// Cost of one physics step over a track of N moving platforms (five lanes, each sliding across
// its lane, every second one turning) with a runner-like trigger sensor going down the track,
// and the heap allocations each step makes (global operator new and Bullet's own allocator).
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "../tests/engine/physics/PhysicsScenes.h"
#include "../tests/game/core/obstacles/ObstacleScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/obstacles/MovingPlatforme.h"
#include "support/AllocationCounter.h"

namespace {

using engine::Engine;
using engine::PhysicsWorld;

// The track, started and settled: the first frame has run (no physics step reaches a component
// before it), the broadphase is warmed up and a few real steps have sized every buffer.
struct Track {
  Engine engine;
  PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  obstaclescenes::PlatformTrack track;
  physicstest::TouchRecorder* recorder = nullptr;

  explicit Track(int count) : track(engine.scene(), count) {
    recorder = &track.sensor->gameObject().AddComponent<physicstest::TouchRecorder>();
    engine.Step(engine::Time::FixedDeltaTime());
    track.StartAll();
    world.Prewarm(4);
    for (int i = 0; i < 50; ++i) Step(true);
  }

  // One physics step the way the frame loop runs it: every component's OnPhysicsStep, then
  // the world's overlap pass.
  void Step(bool withOverlapPass) {
    engine::Time::State& t = engine::Time::Mutable();
    t.fixedTime += t.fixedDeltaTime;
    t.time = t.fixedTime;
    t.inPhysicsStep = true;
    engine.scene().RunPhysicsStep();
    if (withOverlapPass) world.OnPhysicsStep(engine.scene());
    t.inPhysicsStep = false;
  }
};

void Measure(benchmark::State& state, bool withOverlapPass) {
  Track level(static_cast<int>(state.range(0)));
  const int entersBefore = level.recorder->count;
  long long counted = 0;
  for (auto _ : state) {
    // Counted around the step only: the benchmark library allocates between batches.
    const long long before = benchalloc::Count();
    level.Step(withOverlapPass);
    counted += benchalloc::Count() - before;
  }
  state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
  state.counters["enters/step"] =
      benchmark::Counter(static_cast<double>(level.recorder->count - entersBefore), benchmark::Counter::kAvgIterations);
  state.counters["moving"] = static_cast<double>(level.world.MovingColliderCount());
}

// The whole physics step: platform motion plus the overlap pass over their colliders.
void PlatformsStep(benchmark::State& state) { Measure(state, true); }
BENCHMARK(PlatformsStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The platforms' own share of it: motion only, no overlap pass.
void PlatformsStepMotionOnly(benchmark::State& state) { Measure(state, false); }
BENCHMARK(PlatformsStepMotionOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
