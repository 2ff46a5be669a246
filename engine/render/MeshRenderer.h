// MeshRenderer: draws the mesh of the MeshFilter on the same object with its materials, at
// the object's placement.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
 public:
  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
  }

  /// Nothing is drawn without a MeshFilter (or with one that shows no mesh).
  bool PrepareGeometry(const ViewInfo& view, RenderGeometry& out) override;
  /// The shared mesh's box placed by the transform; false with an owned or dynamic mesh.
  bool StaticWorldBounds(Bounds& out) const override;

 private:
  Ref<MeshFilter> filter_;  // looked up again whenever it is gone
};

}  // namespace engine
