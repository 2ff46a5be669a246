// Skinned mesh renderer: bone matrices and pose bounds each frame, and the baking of its
// pose into a rigid mesh.
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Skinning.h"

namespace engine {

const Mesh* SkinnedMeshRenderer::sharedMesh() const {
  if (owned_) return owned_.get();
  if (const Mesh* m = mesh.Get()) return m;
  return primitive.Resolve();
}

void SkinnedMeshRenderer::ComputeBoneMatrices(std::vector<Matrix4x4>& out) const {
  const Mesh* m = sharedMesh();
  out.clear();
  if (!Skinned(m)) return;
  const Matrix4x4 toLocal = transform().worldToLocalMatrix();
  const std::vector<Matrix4x4>& bindposes = m->bindposes();
  out.resize(bindposes.size(), Matrix4x4::Identity());
  for (std::size_t i = 0; i < bindposes.size() && i < bones.size(); ++i)
    if (const Transform* bone = bones[i].Get()) out[i] = toLocal * bone->localToWorldMatrix() * bindposes[i];
}

void SkinnedMeshRenderer::RefreshBoneBoxes(const Mesh& m) {
  if (boxesOf_ == &m && boxesVersion_ == m.version()) return;
  boneBoxes_ = Skinning::BoneBoxes(m, boneUsed_);
  boxesOf_ = &m;
  boxesVersion_ = m.version();
}

Bounds SkinnedMeshRenderer::PoseBounds() {
  const Mesh* m = sharedMesh();
  if (!m) return {};
  if (!Skinned(m)) return m->bounds();
  ComputeBoneMatrices(boneMatrices_);
  RefreshBoneBoxes(*m);
  return Skinning::PoseBounds(boneBoxes_, boneUsed_, boneMatrices_, m->bounds());
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out, bool useScale) const {
  const Mesh* source = sharedMesh();
  if (!source) {
    out.Clear();
    return;
  }
  // The scratch buffers keep their size between bakes: a ghost trail baking every few frames
  // allocates nothing once running.
  if (Skinned(source)) {
    ComputeBoneMatrices(bakeMatrices_);
    Skinning::Apply(*source, bakeMatrices_, bakePositions_, bakeNormals_);
  } else {
    bakePositions_ = source->positions();
    bakeNormals_ = source->normals();
  }
  const Vec3 s = transform().lossyScale();
  if (useScale && s != Vec3::One()) {
    for (Vec3& p : bakePositions_) p = Vec3::Scale(p, s);
    // Normals take the inverse scale so they stay perpendicular to the stretched surface.
    const Vec3 inv{s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0};
    for (Vec3& n : bakeNormals_) n = Vec3::Scale(n, inv).Normalized();
  }
  out.CopyPose(*source, bakePositions_, bakeNormals_);
}

bool SkinnedMeshRenderer::PrepareGeometry(const ViewInfo&, RenderGeometry& out) {
  out.mesh = sharedMesh();
  if (!out.mesh || out.mesh->indices().empty()) return false;
  out.model = transform().localToWorldMatrix();
  if (Skinned(out.mesh)) {
    poseBounds_ = PoseBounds();  // fills boneMatrices_
    out.bones = &boneMatrices_;
    out.bounds = &poseBounds_;
  }
  return true;
}

}  // namespace engine
