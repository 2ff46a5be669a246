// SkinnedMeshRenderer: a renderer that holds its own mesh, as animated characters use, and can
// bake its current pose into another mesh (the ghost trail's snapshots).
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

/// There are no bones yet: the pose is the mesh itself, placed by the renderer's transform.
class SkinnedMeshRenderer final : public Renderer {
 public:
  /// A mesh file from the assets; when none, primitive is shown.
  Ref<Mesh> mesh;
  PrimitiveShape primitive;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("mesh", mesh);
    v("primitive", primitive);
  }

  /// The owned mesh when there is one, else mesh, else the primitive; null for none.
  const Mesh* sharedMesh() const;
  /// Hands the renderer a mesh to own and show (freed with it; clones do not copy it).
  void SetOwnedMesh(std::unique_ptr<Mesh> owned) { owned_ = std::move(owned); }

  /// Writes the current pose into out, in this renderer's local space (draw it under an
  /// object placed like this one). With useScale the renderer's world scale is applied to
  /// the vertices too, for drawing under an unscaled object. Without a mesh out is cleared.
  void BakeMesh(Mesh& out, bool useScale = false) const;

  bool PrepareGeometry(const ViewInfo& view, RenderGeometry& out) override;

 private:
  std::unique_ptr<Mesh> owned_;
};

}  // namespace engine
