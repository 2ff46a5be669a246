// Tearing down a scene of many root objects (a scene unload): the cost per root must not grow
// with the number of roots.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"

static void TearDownRoots(benchmark::State& state) {
  const auto roots = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    engine::Scene scene(false, "teardown");
    for (std::size_t i = 0; i < roots; ++i) scene.CreateGameObject("root");
    state.ResumeTiming();
    scene.Clear();
    benchmark::DoNotOptimize(scene.ObjectCount());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * roots));
}
BENCHMARK(TearDownRoots)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
