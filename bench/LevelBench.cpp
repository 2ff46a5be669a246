// Cost of building a level at warm-up: drawing a 30-section level with turns from small
// section templates, then clearing the previous level and placing the new one with its tiles.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/game/core/level/LevelKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/RandomSource.h"
#include "game/core/level/LevelBuilder.h"
#include "game/core/level/LevelGenerator.h"

namespace {

using SectionList = std::vector<engine::Ref<Section>>;

// 30 sections, three difficulties of six templates each: the draw refills its pool on the way.
void MakeLevel(leveltest::LevelKit& kit) { kit.MakeFullLevel(30, 3, 6, /*useTurn=*/true); }

void BM_LevelDraw(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);  // pool refills log a line each
  leveltest::LevelKit kit;
  MakeLevel(kit);
  engine::RandomSource::FixSeed(1);
  engine::Random random(1);
  SectionList prefabs;
  for (auto _ : state) {
    LevelGenerator::GenerateLevel(kit.def, 0, random, nullptr, prefabs);
    benchmark::DoNotOptimize(prefabs.data());
  }
  state.counters["sections"] = static_cast<double>(prefabs.size());
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_LevelDraw)->Unit(benchmark::kMicrosecond);

// One warm-up's level work: the previous level goes, a new one is drawn and placed.
void BM_LevelWarmup(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  leveltest::LevelKit kit;
  MakeLevel(kit);
  engine::Engine engine;
  engine::RandomSource::FixSeed(1);
  engine::Random random(1);
  engine::Transform& container = engine.scene().CreateGameObject("Dynamic").transform();
  SectionList prefabs, placed;
  engine::Transform* levelRoot = nullptr;
  for (auto _ : state) {
    if (levelRoot) engine::DestroyImmediate(levelRoot->gameObject());
    LevelGenerator::GenerateLevel(kit.def, 0, random, nullptr, prefabs);
    levelRoot = &LevelBuilder::CreateLevelRoot(&container);
    LevelBuilder::CreateAllSection(kit.def, prefabs, *levelRoot, placed);
    benchmark::DoNotOptimize(placed.data());
  }
  state.counters["sections"] = static_cast<double>(placed.size());
  state.counters["objects"] = static_cast<double>(engine.scene().ObjectCount());
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_LevelWarmup)->Unit(benchmark::kMicrosecond);

}  // namespace
