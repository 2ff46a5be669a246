// SkinnedMeshRenderer: a renderer whose mesh is bent by bones (transforms of the object
// tree, animated like any other), and can bake its current pose into another mesh (the ghost
// trail's snapshots).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

/// bones[i] moves the vertices weighted to bone i of the mesh: each frame its matrix is
/// (this renderer's world-to-local) x (bone's local-to-world) x (mesh bind pose i), which
/// takes a bind-pose vertex to its posed place relative to this renderer. A mesh without a
/// skin, or a renderer without bones, shows the mesh as it is.
class SkinnedMeshRenderer final : public Renderer {
 public:
  /// A mesh file from the assets; when none, primitive is shown.
  Ref<Mesh> mesh;
  PrimitiveShape primitive;
  std::vector<Ref<Transform>> bones;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("mesh", mesh);
    v("primitive", primitive);
    v("bones", bones);
  }

  /// The owned mesh when there is one, else mesh, else the primitive; null for none.
  const Mesh* sharedMesh() const;
  /// Hands the renderer a mesh to own and show (freed with it; clones do not copy it).
  void SetOwnedMesh(std::unique_ptr<Mesh> owned) { owned_ = std::move(owned); }

  /// The current bone matrices (see the class comment); a bone that is gone keeps its
  /// vertices in the bind pose. Empty when the mesh is not skinned.
  void ComputeBoneMatrices(std::vector<Matrix4x4>& out) const;
  /// The local box of the current pose (the mesh's own box when not skinned).
  Bounds PoseBounds();

  /// Writes the current pose into out, in this renderer's local space (draw it under an
  /// object placed like this one), as a rigid mesh. With useScale the renderer's world scale
  /// is applied to the vertices too, for drawing under an unscaled object. Without a mesh out
  /// is cleared.
  void BakeMesh(Mesh& out, bool useScale = false) const;

  bool PrepareGeometry(const ViewInfo& view, RenderGeometry& out) override;

 private:
  bool Skinned(const Mesh* m) const { return m && m->skinned() && !bones.empty(); }
  void RefreshBoneBoxes(const Mesh& m);

  std::unique_ptr<Mesh> owned_;
  std::vector<Matrix4x4> boneMatrices_;
  Bounds poseBounds_;
  // Per-bone boxes of the bind pose, rebuilt when the mesh changes.
  std::vector<Bounds> boneBoxes_;
  std::vector<bool> boneUsed_;
  mutable std::vector<Matrix4x4> bakeMatrices_;
  mutable std::vector<Vec3> bakePositions_, bakeNormals_;
  const Mesh* boxesOf_ = nullptr;

  std::uint64_t boxesVersion_ = 0;
};

}  // namespace engine
