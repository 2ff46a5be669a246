// Pooling benchmark: one take-and-release cycle through the pool manager against a plain
// clone and immediate destroy, for a ten-object template, with heap allocations per cycle.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "support/AllocationCounter.h"
#include "toolkit/pooling/PoolingScenes.h"

namespace {

using namespace poolingscenes;

constexpr engine::Vec3 kPlace{1, 2, 3};

/// Allocations per iteration of the timed loop, as a benchmark counter.
void ReportAllocations(benchmark::State& state, long long before) {
  const long long total = benchalloc::Count() - before;
  state.counters["allocs_per_cycle"] =
      benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
}

void BM_PoolTakeAndRelease(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Scene templates(false, "templates");
  engine::GameObject& prefab = TenObjectTemplate(templates);
  engine::Engine engine;
  MakeManager(engine.scene(), {{prefab.GetComponent<PooledObject>(), 1}});
  engine::Transform& holder = engine.scene().CreateGameObject("holder").transform();
  const PooledObject& pooled = *prefab.GetComponent<PooledObject>();
  // Warm up: the components have their first frame, then every buffer on the path (the
  // engine's included, which a frame swaps) reaches its steady size.
  PooledObject* first = PoolsManager::InstantiatePrefab(pooled, &holder, kPlace);
  engine.Step(1.0f / 60.0f);
  PoolsManager::ReleasePooledObject(*first);
  for (int i = 0; i < 8; ++i)
    PoolsManager::ReleasePooledObject(*PoolsManager::InstantiatePrefab(pooled, &holder, kPlace));

  const long long before = benchalloc::Count();
  for (auto _ : state) {
    PooledObject* instance = PoolsManager::InstantiatePrefab(pooled, &holder, kPlace);
    PoolsManager::ReleasePooledObject(*instance);
    benchmark::DoNotOptimize(instance);
  }
  ReportAllocations(state, before);
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_PoolTakeAndRelease);

void BM_InstantiateAndDestroyImmediate(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Scene templates(false, "templates");
  engine::GameObject& prefab = TenObjectTemplate(templates);
  engine::Engine engine;
  engine::Transform& holder = engine.scene().CreateGameObject("holder").transform();
  for (int i = 0; i < 4; ++i)
    engine::DestroyImmediate(engine::Instantiate(prefab, &holder, kPlace, engine::Quat::Identity()));

  const long long before = benchalloc::Count();
  for (auto _ : state) {
    engine::GameObject& instance = engine::Instantiate(prefab, &holder, kPlace, engine::Quat::Identity());
    benchmark::DoNotOptimize(&instance);
    engine::DestroyImmediate(instance);
  }
  ReportAllocations(state, before);
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_InstantiateAndDestroyImmediate);

}  // namespace
