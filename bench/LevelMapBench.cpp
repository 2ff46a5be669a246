// Cost of a level map of the real content: collecting a placed level (footprints, each moving
// hazard's cycle) and drawing it into a PNG, for the shipped level length and a long level.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/autoplay/LevelMap.h"
#include "game/core/run/CoreController.h"
#include "support/GameScene.h"
#include "support/TempDir.h"

namespace {

CoreController* Core(benchgame::GameScene& game) {
  std::vector<CoreController*> cores;
  if (game.ok()) game.engine->scene().FindComponents(cores);
  return cores.empty() ? nullptr : cores.front();
}

void MapCollect(benchmark::State& state) {
  benchgame::GameScene game(static_cast<int>(state.range(0)));
  CoreController* core = Core(game);
  if (!core) return state.SkipWithError("the game scene did not load");
  std::size_t hazards = 0;
  for (auto _ : state) {
    const LevelMap map = LevelMap::Collect(*core, "bench");
    hazards = map.hazards.size();
    benchmark::DoNotOptimize(hazards);
  }
  state.counters["hazards"] = static_cast<double>(hazards);
}
BENCHMARK(MapCollect)->Arg(12)->Arg(64)->Unit(benchmark::kMillisecond);

void MapDraw(benchmark::State& state) {
  benchgame::GameScene game(static_cast<int>(state.range(0)));
  CoreController* core = Core(game);
  if (!core) return state.SkipWithError("the game scene did not load");
  const LevelMap map = LevelMap::Collect(*core, "bench");
  testsupport::TempDir dir;
  std::string error;
  for (auto _ : state)
    if (!map.Draw(dir.File("map.png"), error)) return state.SkipWithError(error.c_str());
  state.counters["sections"] = static_cast<double>(map.sections.size());
}
BENCHMARK(MapDraw)->Arg(12)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
