// Cost of the interface's frame (layout, text and batching of every canvas into the draw
// list, and the null backend's bookkeeping of it) for a screen of 40 widgets and 10 labels:
// nothing changing, one counter label changing every frame (in Latin, and in Japanese, Arabic
// and Hindi at once); with the allocations and draw calls of a frame and the glyph atlas's size.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "support/AllocationCounter.h"
#include "support/UiFixture.h"  // the test fixture: canvases and anchored elements

namespace {

using namespace engine;

struct Screen40 {
  uitest::UiFixture ui{1080, 2340};
  UiSystem* uiSystem = nullptr;
  RenderSystem* render = nullptr;
  std::vector<Text*> labels;

  Screen40() {
    uiSystem = &ui.engine.AddSystem(std::make_unique<UiSystem>());
    render = &ui.engine.AddSystem(std::make_unique<RenderSystem>());
    GameObject& canvas = ui.Canvas("canvas");
    ui.Element<Image>("background", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1}).color = {0.1f, 0.1f, 0.2f, 1};
    // 40 widgets: panels, buttons, switches and gauge fills in a grid; 10 labels on top.
    for (int i = 0; i < 40; ++i) {
      const Vec2 at{-400.0f + 200.0f * static_cast<float>(i % 5), 800.0f - 180.0f * static_cast<float>(i / 5)};
      if (i % 4 == 0) {
        ui.Element<Button>("button" + std::to_string(i), canvas, at, {180, 120});
        ui.Element<Image>("buttonImage" + std::to_string(i), canvas, at, {180, 120});
      } else if (i % 4 == 1) {
        ui.Element<Toggle>("toggle" + std::to_string(i), canvas, at, {120, 120});
        ui.Element<Image>("toggleImage" + std::to_string(i), canvas, at, {120, 120});
      } else if (i % 4 == 2) {
        Image& gauge = ui.Element<Image>("gauge" + std::to_string(i), canvas, at, {180, 40});
        gauge.type = ImageType::Filled;
        gauge.fillAmount = 0.6f;
      } else {
        Image& radial = ui.Element<Image>("radial" + std::to_string(i), canvas, at, {120, 120});
        radial.type = ImageType::Filled;
        radial.fillMethod = FillMethod::Radial360;
        radial.fillAmount = 0.7f;
      }
    }
    for (int i = 0; i < 10; ++i) {
      Text& t = ui.Element<Text>("label" + std::to_string(i), canvas, {0, -700.0f - 90.0f * static_cast<float>(i)},
                                 {900, 80});
      t.fontSize = 48;
      t.SetText(i == 0 ? "Score 0" : "Label number " + std::to_string(i));
      labels.push_back(&t);
    }
    Frame();
  }
  void Frame() {
    uiSystem->OnRender(ui.engine.scene());
    render->OnRender(ui.engine.scene());
  }
};

void Report(benchmark::State& state, Screen40& s, long long allocations) {
  const FrameRecord& f = s.render->BackendAs<NullBackend>()->lastFrame();
  state.counters["drawCalls"] = f.ui.batches;
  state.counters["quads"] = f.ui.quads;
  state.counters["allocsPerFrame"] = static_cast<double>(allocations) /
                                     static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_UiFrameUnchanged(benchmark::State& state) {
  Screen40 s;
  s.Frame();
  const long long before = benchalloc::Count();
  for (auto _ : state) s.Frame();
  Report(state, s, benchalloc::Count() - before);
}
BENCHMARK(BM_UiFrameUnchanged)->Unit(benchmark::kMicrosecond);

void BM_UiFrameOneCountingLabel(benchmark::State& state) {
  Screen40 s;
  int score = 0;
  std::string text;
  const long long before = benchalloc::Count();
  for (auto _ : state) {
    text = "Score ";
    text += std::to_string(++score % 100000);
    s.labels[0]->SetText(text);
    s.Frame();
  }
  Report(state, s, benchalloc::Count() - before);
}
BENCHMARK(BM_UiFrameOneCountingLabel)->Unit(benchmark::kMicrosecond);

// The same counter in three scripts at once: fallback fonts, bidi runs and right-to-left
// shaping on every change.
void BM_UiFrameOneMixedScriptLabel(benchmark::State& state) {
  Screen40 s;
  int score = 0;
  std::string text;
  const long long before = benchalloc::Count();
  for (auto _ : state) {
    const std::string n = std::to_string(++score % 100000);
    text = "レベル " + n + " المستوى " + n + " लेवल " + n;
    s.labels[0]->SetText(text);
    s.Frame();
  }
  Report(state, s, benchalloc::Count() - before);
  const GlyphAtlas& atlas = GlyphAtlas::Shared();
  state.counters["atlasGlyphs"] = static_cast<double>(atlas.glyphCount());
  state.counters["atlasWidth"] = atlas.texture().width;
  state.counters["atlasHeight"] = atlas.texture().height;
}
BENCHMARK(BM_UiFrameOneMixedScriptLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
