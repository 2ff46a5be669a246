// GlesBackend: draws the render system's views with OpenGL ES 3.0. Meshes are uploaded once
// and kept while they are in use; each batch of items sharing mesh and material is one
// instanced draw call with a per-instance model matrix, so the number of draw calls follows
// the number of materials and meshes, not of objects.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

class GlesBackend final : public RenderBackend {
 public:
  /// Builds the shaders and buffers in the GLES 3 context that is current on this thread
  /// (Window::Open makes one). Null, with the reason in error, when that fails; every later
  /// call must find the same context current.
  static std::unique_ptr<GlesBackend> Create(std::string* error = nullptr);
  ~GlesBackend() override;
  GlesBackend(const GlesBackend&) = delete;
  GlesBackend& operator=(const GlesBackend&) = delete;

  void BeginFrame(int width, int height) override;
  void DrawView(const RenderView& view) override;
  void DrawUi(const UiDrawList& list) override;
  void EndFrame() override;
  int LastFrameDrawCalls() const override;

  /// Multisample anti-aliasing of the 3D views from the next frame on: samples a pixel, 0 or
  /// 1 for none (the views then draw straight into the window). The interface is drawn after
  /// the views are resolved.
  void SetSceneSamples(int samples);
  /// Samples in effect (0 when off, or when the context refused them).
  int SceneSamples() const;

  /// Meshes held on the GPU (a mesh unused for a few seconds of frames is released).
  std::size_t CachedMeshCount() const;

 private:
  struct Impl;
  explicit GlesBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
