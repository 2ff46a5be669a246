// What a development session's content reload costs: one section template loaded into a fresh
// database (with the templates it nests), and the whole content folder as --watch loads it.
#include <benchmark/benchmark.h>

#include "ContentReload.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "toolkit/ToolkitTypes.h"

#ifndef RUNNER_ASSETS_DIR
#define RUNNER_ASSETS_DIR "assets"
#endif

namespace {

// Runs at the start of both benchmarks, and the library may call a benchmark function several
// times while it settles on an iteration count, so these registrations have to bear repeating.
void RegisterTypes() {
  engine::Log::SetConsoleEnabled(false);
  engine::RegisterEngineTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  game::RegisterGameTypes();
}

void LoadOneSection(benchmark::State& state) {
  RegisterTypes();
  engine::Engine engine;
  for (auto _ : state) {
    // Built inside the loop so that no iteration finds templates loaded by the one before; its
    // construction and destruction are therefore timed too.
    engine::AssetDatabase db(RUNNER_ASSETS_DIR);
    engine::AssetDatabase::SetMain(&db);
    std::string error;
    if (!db.Load("templates/sections/Obstacle_00.json", &error)) {
      state.SkipWithError(error.c_str());
      // SkipWithError only marks the run as failed; the loop has to be left by hand.
      break;
    }
    benchmark::DoNotOptimize(db.LoadedCount());
    // Reset while db is still alive, since db is destroyed at the end of this iteration.
    engine::AssetDatabase::SetMain(nullptr);
  }
}

void LoadWholeContentFolder(benchmark::State& state) {
  RegisterTypes();
  engine::Engine engine;
  // Kept outside the loop because the counter reads it after the last database is gone.
  std::size_t files = 0;
  for (auto _ : state) {
    engine::AssetDatabase db(RUNNER_ASSETS_DIR);
    engine::AssetDatabase::SetMain(&db);
    std::string error;
    if (!LoadWholeContent(db, error, files)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(db.LoadedCount());
    engine::AssetDatabase::SetMain(nullptr);
  }
  state.counters["files"] = static_cast<double>(files);
}

}  // namespace

BENCHMARK(LoadOneSection)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadWholeContentFolder)->Unit(benchmark::kMillisecond);
