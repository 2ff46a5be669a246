// ParticleSystemRenderer: draws the particles of the ParticleSystem on the same object as
// camera-facing squares (billboards), coloured per particle.
#pragma once

#include <memory>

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
  Ref<ParticleSystem> system_;
  std::unique_ptr<Mesh> quads_;
};

}  // namespace engine
