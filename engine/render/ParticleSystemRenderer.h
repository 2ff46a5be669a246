// ParticleSystemRenderer: draws the particles of the ParticleSystem on the same object as
// camera-facing squares (billboards), coloured per particle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystemRenderer final : public Renderer {
 public:
  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
  }

  bool PrepareGeometry(const ViewInfo& view, RenderGeometry& out) override;

 protected:
  void OnEnabled() override;

 private:
  // Buffers reused by every PrepareGeometry (swapped with the quads' arrays).
  struct Geometry {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color32> colors;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
  };
  Ref<ParticleSystem> system_;
  std::unique_ptr<Mesh> quads_;
  Geometry scratch_;
};

}  // namespace engine
