// GlesShadowPass: the GLES backend's depth-only pass from the directional light into a depth
// texture, which the surface shader then samples with hardware comparison and filtered taps.
#pragma once

#include <GLES3/gl3.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class Mesh;

class GlesShadowPass {
 public:
  /// The vertex array and index count of a mesh uploaded by the backend (vao 0: skip it).
  struct MeshBinding {
    GLuint vao = 0;
    GLsizei indexCount = 0;
    bool skinned = false;  // the vertex array has joints and weights
  };
  using MeshBinder = std::function<MeshBinding(const Mesh&)>;

  GlesShadowPass() = default;
  ~GlesShadowPass();
  GlesShadowPass(const GlesShadowPass&) = delete;
  GlesShadowPass& operator=(const GlesShadowPass&) = delete;

  bool Init(std::string& error);
  /// Draws shadow's casters into the depth texture (resized to its resolution) and returns the
  /// draw calls issued. Leaves its own framebuffer bound: the caller binds its own back and
  /// sets its viewport.
  /// instanceFloats is the per-instance layout of the backend's vertex arrays: a model
  /// matrix in the first 16 floats, at the attribute slots from modelSlot on.
  int Render(const ShadowView& shadow, const MeshBinder& bind, int instanceFloats, GLuint modelSlot,
             GLuint instanceSlots);
  /// The depth texture, set up for comparison sampling; 0 before the first Render.
  GLuint texture() const { return texture_; }
  int resolution() const { return size_; }

 private:
  GLuint program_ = 0;
  GLint uViewProjection_ = -1, uSkinned_ = -1, uBones_ = -1;
  GLuint framebuffer_ = 0;
  GLuint texture_ = 0;
  GLuint instances_ = 0;
  int size_ = 0;
  std::vector<float> instanceData_;
};

}  // namespace engine
