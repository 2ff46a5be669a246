// Skinned mesh renderer: its own mesh drawn at its placement, and the baking of its pose
// into another mesh.
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

const Mesh* SkinnedMeshRenderer::sharedMesh() const {
  if (owned_) return owned_.get();
  if (const Mesh* m = mesh.Get()) return m;
  return primitive.Resolve();
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out, bool useScale) const {
  const Mesh* source = sharedMesh();
  if (!source) {
    out.Clear();
    return;
  }
  out.CopyFrom(*source);
  if (!useScale) return;
  const Vec3 s = transform().lossyScale();
  if (s == Vec3::One()) return;
  std::vector<Vec3> positions = source->positions();
  for (Vec3& p : positions) p = Vec3::Scale(p, s);
  // Normals take the inverse scale so they stay perpendicular to the stretched surface.
  std::vector<Vec3> normals = source->normals();
  const Vec3 inv{s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0};
  for (Vec3& n : normals) n = Vec3::Scale(n, inv).Normalized();
  out.SetPositions(std::move(positions));
  out.SetNormals(std::move(normals));
}

bool SkinnedMeshRenderer::PrepareGeometry(const ViewInfo&, RenderGeometry& out) {
  out.mesh = sharedMesh();
  if (!out.mesh || out.mesh->indices().empty()) return false;
  out.model = transform().localToWorldMatrix();
  return true;
}

}  // namespace engine
