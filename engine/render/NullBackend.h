// NullBackend: the headless backend. It draws nothing and keeps what each frame would have
// drawn (per camera, in order: renderer, mesh, material, batch), for tests and tools.
#pragma once

#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

/// Pointers are as they were during the frame: compare them, but do not follow those of
/// objects destroyed since.
struct DrawRecord {
  const Renderer* renderer = nullptr;
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  /// Index of the batch (draw call) the item went into, within its view.
  int batch = 0;
  bool transparent = false;
};

struct ViewRecord {
  const Camera* camera = nullptr;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor;
  Color skyTopColor;
  Color skyBottomColor;
  LightingState lighting;
  std::vector<DrawRecord> draws;
  std::vector<DebugLine> lines;
  int batchCount = 0;
  /// What a batching backend issues for this view (see DrawCallsFor).
  int drawCalls = 0;
};

/// The interface pass of a frame.
struct UiRecord {
  int batches = 0;
  int quads = 0;
  /// The texture of each batch, in draw order.
  std::vector<const Texture*> textures;
};

struct FrameRecord {
  int width = 0;
  int height = 0;
  std::vector<ViewRecord> views;
  UiRecord ui;
  int drawCalls = 0;
};

class NullBackend final : public RenderBackend {
 public:
  void BeginFrame(int width, int height) override;
  void DrawView(const RenderView& view) override;
  void DrawUi(const UiDrawList& list) override;
  void EndFrame() override;
  int LastFrameDrawCalls() const override { return last_.drawCalls; }

  /// The last completed frame (empty before the first).
  const FrameRecord& lastFrame() const { return last_; }
  int framesRendered() const { return frames_; }

 private:
  FrameRecord current_;
  FrameRecord last_;
  std::vector<ViewRecord> spareViews_;
  int frames_ = 0;
};

}  // namespace engine
