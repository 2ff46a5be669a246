// Cost of the render system's per-frame work (gathering, culling, sorting and batching the
// scene's renderers) into the null backend, and the draw calls the GLES backend would issue
// for the same scene.
#include <benchmark/benchmark.h>

#include "../tests/engine/render/RenderTestScene.h"
#include "engine/core/Transform.h"

namespace {

void Report(benchmark::State& state, rendertest::HeadlessScene& s) {
  const engine::ViewRecord& view = s.View();
  state.counters["renderers"] = static_cast<double>(s.system->lastStats().renderers);
  state.counters["drawn"] = static_cast<double>(view.draws.size());
  state.counters["batches"] = view.batchCount;
  // The count is the one the GLES backend issues (one instanced call per batch, plus the sky).
  state.counters["glesDrawCalls"] = view.drawCalls;
}

/// 2,000 static renderers over 8 materials, all in view.
void BM_RenderGatherSort(benchmark::State& state) {
  rendertest::HeadlessScene s;
  rendertest::AddBoxWall(s, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) s.system->OnRender(s.scene());
  Report(state, s);
}
BENCHMARK(BM_RenderGatherSort)->Args({2000, 8})->Args({2000, 1})->Args({200, 8})->Unit(benchmark::kMicrosecond);

/// The same wall with every renderer moved each frame, so every placement is recomputed.
void BM_RenderGatherSortMoving(benchmark::State& state) {
  rendertest::HeadlessScene s;
  auto boxes = rendertest::AddBoxWall(s, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  float offset = 0;
  for (auto _ : state) {
    offset = offset > 0 ? -0.01f : 0.01f;
    for (engine::MeshRenderer* b : boxes) b->transform().Translate({offset, 0, 0}, engine::Space::World);
    s.system->OnRender(s.scene());
  }
  Report(state, s);
}
BENCHMARK(BM_RenderGatherSortMoving)->Args({2000, 8})->Unit(benchmark::kMicrosecond);

/// Half the wall turned out of view: culling cost and its saving.
void BM_RenderGatherSortHalfCulled(benchmark::State& state) {
  rendertest::HeadlessScene s;
  auto boxes = rendertest::AddBoxWall(s, 2000, 8);
  for (std::size_t i = 0; i < boxes.size(); i += 2) boxes[i]->transform().Translate({0, 0, -200}, engine::Space::World);
  for (auto _ : state) s.system->OnRender(s.scene());
  Report(state, s);
}
BENCHMARK(BM_RenderGatherSortHalfCulled)->Unit(benchmark::kMicrosecond);

}  // namespace
