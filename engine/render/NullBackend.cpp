// Recording of the views a headless frame would draw: every item in draw order with its
// batch, per camera, kept until the next frame completes.
#include "engine/render/NullBackend.h"

namespace engine {

void NullBackend::BeginFrame(int width, int height) {
  current_.width = width;
  current_.height = height;
  current_.drawCalls = 0;
  current_.ui.batches = 0;
  current_.ui.quads = 0;
  current_.ui.textures.clear();
  // The records of the frame before last go back to the spares with their buffers, so that a
  // frame like the one before records without allocating.
  for (ViewRecord& r : current_.views) spareViews_.push_back(std::move(r));
  current_.views.clear();
}

void NullBackend::DrawView(const RenderView& view) {
  if (spareViews_.empty()) {
    current_.views.emplace_back();
  } else {
    current_.views.push_back(std::move(spareViews_.back()));
    spareViews_.pop_back();
  }
  ViewRecord& r = current_.views.back();
  r.draws.clear();
  r.camera = view.camera;
  r.clearFlags = view.clearFlags;
  r.backgroundColor = view.backgroundColor;
  r.skyTopColor = view.skyTopColor;
  r.skyBottomColor = view.skyBottomColor;
  r.lighting = view.lighting;
  r.lines = view.lines;
  for (std::size_t b = 0; b < view.batches.size(); ++b) {
    const DrawBatch& batch = view.batches[b];
    for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
      const DrawItem& item = view.items[i];
      r.draws.push_back({item.renderer, item.mesh, item.material, static_cast<int>(b), item.transparent});
    }
  }
  r.batchCount = static_cast<int>(view.batches.size());
  r.drawCalls = DrawCallsFor(view);
  current_.drawCalls += r.drawCalls;
}

void NullBackend::DrawUi(const UiDrawList& list) {
  for (const UiDrawBatch& b : list.batches) {
    if (b.indexCount == 0) continue;
    current_.ui.textures.push_back(b.texture);
    ++current_.ui.batches;
    ++current_.drawCalls;
  }
  current_.ui.quads += static_cast<int>(list.indices.size() / 6);
}

void NullBackend::EndFrame() {
  std::swap(last_, current_);
  ++frames_;
}

}  // namespace engine
