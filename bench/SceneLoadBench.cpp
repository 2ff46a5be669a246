// Loading the game scene from the built-in content: parsing, building objects, resolving refs
// and running the scene's lifecycle (pool preloading included), from a cold asset cache.
#include <benchmark/benchmark.h>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "toolkit/ToolkitTypes.h"

#ifndef RUNNER_ASSETS_DIR
#define RUNNER_ASSETS_DIR "assets"
#endif

static void LoadGameScene(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::RegisterEngineTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  game::RegisterGameTypes();
  for (auto _ : state) {
    engine::AssetDatabase db(RUNNER_ASSETS_DIR);
    engine::Engine engine;
    std::string error;
    if (!db.LoadScene("scenes/game.json", engine.scene(), &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(engine.scene().ObjectCount());
    state.PauseTiming();
    engine.Shutdown();
    state.ResumeTiming();
  }
}
BENCHMARK(LoadGameScene)->Unit(benchmark::kMillisecond);
