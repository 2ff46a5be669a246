// RenderSystem: the engine system that draws each frame. For every enabled camera, in depth
// order, it gathers the live renderers near the camera's view and the shadow map's volume (the
// renderers' spatial index), drops those outside the camera's view,
// sorts them (opaque ones grouped by material so they draw together, transparent ones from
// back to front by sorting layer, order and distance), groups them into batches and hands the
// view to a backend.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Bounds.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Counts of the last OnRender, all cameras together (BuildView calls made outside it add to
/// the renderer and culled counts).
struct RenderStats {
  int cameras = 0;
  /// Live renderers of the scene (per camera).
  int renderers = 0;
  /// Of those, the ones outside the camera's view or layers, or with nothing to draw (those
  /// far from the view are counted without being looked at).
  int culled = 0;
  int items = 0;
  int batches = 0;
  int drawCalls = 0;
  /// Triangles sent to the GPU: drawn items and shadow casters.
  int triangles = 0;
};

/// The shadow map's side is kept within these, whatever the content asks.
constexpr int kMinShadowResolution = 256;
constexpr int kMaxShadowResolution = 4096;

/// The six planes of a camera's view volume (inside: a·p + d >= 0 for every plane).
struct Frustum {
  std::array<std::array<float, 4>, 6> planes{};

  /// From a projection times view matrix.
  static Frustum FromMatrix(const Matrix4x4& viewProjection);
  /// False only when the box lies wholly outside one plane.
  bool Intersects(const Bounds& box) const;
};

class RenderSystem final : public EngineSystem {
 public:
  /// Headless by default: a NullBackend records the frames.
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend = nullptr);

  void OnRender(Scene& scene) override;

  RenderBackend& backend() const { return *backend_; }
  /// The backend as T, or null when it is another kind.
  template <class T>
  T* BackendAs() const {
    return dynamic_cast<T*>(backend_.get());
  }
  const RenderStats& lastStats() const { return stats_; }
  /// The interface drawn over the views this frame; the interface system fills it before the
  /// render system draws, and it stays as it is (kept memory) from frame to frame.
  UiDrawList& overlay() { return overlay_; }

  /// False draws no shadow map whatever the lights ask (lighter frames in battery mode).
  bool shadowsAllowed = true;

  /// Fills out with what camera shows of scene this frame (without drawing it or the debug
  /// lines); OnRender does this for every camera.
  void BuildView(const Camera& camera, Scene& scene, RenderView& out);

 private:
  struct SortEntry {
    int renderQueue;
    int sortingLayerOrder;
    int sortingOrder;
    int materialId;
    int meshId;
    int rendererId;
    float viewDepth;
    std::uint32_t index;
    bool transparent;
    /// 0: opaque, 1: transparent, 2: opaque queued after the transparent ones.
    int phase;
  };

  static void AddShadowCaster(ShadowView& shadow, const Renderer& r, const RenderGeometry& geometry);
  static void BatchShadowCasters(ShadowView& shadow);

  std::unique_ptr<RenderBackend> backend_;
  RenderStats stats_;
  RenderView view_;
  UiDrawList overlay_;
  std::vector<DrawItem> scratch_;
  std::vector<SortEntry> order_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> candidates_;
};

}  // namespace engine
