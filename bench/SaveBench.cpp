// Saving the player's record, as the game does at every reward: the text alone (document then
// dump, against the streaming writer) and the whole crash-safe save, with heap allocations per call.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/JsonRecords.h"
#include "engine/assets/JsonStreamWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/platform/PersistentDataFolder.h"
#include "game/app/SavedData.h"
#include "game/app/SavedDataController.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"
#include "toolkit/persistence/PersitantDataUtils.h"

namespace {

/// A player some way into the game: level, best score and coins stored.
SavedData PlayerRecord() {
  SavedData data;
  data.inventory.SetCount(SavedDataTUType::LEVEL_IDX, 41);
  data.inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 1234);
  data.inventory.AddReward(SavedDataTUType::CURRENCY, 98765);
  return data;
}

/// Allocations per iteration of the timed loop, as a benchmark counter.
void ReportAllocations(benchmark::State& state, const char* name, long long before) {
  const long long total = benchalloc::Count() - before;
  state.counters[name] = static_cast<double>(total) / static_cast<double>(state.iterations());
}

void RecordTextFromDocument(benchmark::State& state) {
  SavedData data = PlayerRecord();
  const long long before = benchalloc::Count();
  for (auto _ : state) {
    std::string text = engine::JsonRecords::ToJson(data);
    benchmark::DoNotOptimize(text.data());
  }
  ReportAllocations(state, "allocs_per_text", before);
}
BENCHMARK(RecordTextFromDocument);

void RecordTextStreamed(benchmark::State& state) {
  SavedData data = PlayerRecord();
  std::string text;
  engine::JsonStreamWriter::Write(data, text);  // grows the kept buffer once
  // The game's record is outside the lower layers' tests: the two texts are compared here.
  if (text != engine::JsonRecords::ToJson(data)) {
    state.SkipWithError("the streamed text differs from the document's");
    return;
  }
  const long long before = benchalloc::Count();
  for (auto _ : state) {
    engine::JsonStreamWriter::Write(data, text);
    benchmark::DoNotOptimize(text.data());
  }
  ReportAllocations(state, "allocs_per_text", before);
}
BENCHMARK(RecordTextStreamed);

/// The game's path on the main thread: the controller raises its event, encodes the record and
/// hands it to its background writer (which does the flushed writes off the measured thread).
void ControllerSave(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  testsupport::TempDir data;
  engine::EngineContext::Scope session;  // the data folder and its lock end with it
  engine::PersistentDataFolder::Set(data.Path());
  {
    engine::Engine engine;
    auto& controller = engine.scene().CreateGameObject("saved").AddComponent<SavedDataController>();
    const nlohmann::json fields = nlohmann::json::parse(R"({"dataPath": "saveddata.json"})");
    engine::ReadContext context{"bench", {}};
    engine::JsonFieldReader reader(fields, "", context);
    controller.Fields(reader);
    controller.SavedData() = PlayerRecord();
    // The load already saved the initial record (working out the paths); this first save of the
    // fuller record grows the text buffer and the stored lists. Later saves reuse them all.
    const long long first = benchalloc::Count();
    if (!controller.SaveData()) state.SkipWithError("the record could not be saved");
    state.counters["allocs_growing_save"] = static_cast<double>(benchalloc::Count() - first);
    const long long before = benchalloc::Count();
    for (auto _ : state) {
      controller.SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 1);
      benchmark::DoNotOptimize(controller.SaveData());
    }
    ReportAllocations(state, "allocs_per_save", before);
    engine.Shutdown();
  }
}
BENCHMARK(ControllerSave)->Unit(benchmark::kMicrosecond);

}  // namespace
