// CPU skinning: linear blending of up to four bone matrices per vertex, and pose bounds from
// per-bone boxes.
#include "engine/render/Skinning.h"

namespace engine {

// Poses vertices by blending their bones' matrices, and bounds a pose without visiting its
// vertices. BoneBoxes does the per-vertex work once for the bind pose; PoseBounds then only moves
// those boxes by the current matrices. Both loops skip the same influences, those with no positive
// weight or an out-of-range bone.
void Skinning::Apply(const Mesh& mesh, const std::vector<Matrix4x4>& boneMatrices, std::vector<Vec3>& positions,
                     std::vector<Vec3>& normals) {
  positions = mesh.positions();
  normals = mesh.normals();
  const std::vector<BoneWeight>& weights = mesh.boneWeights();
  // The outputs already hold the bind pose, so a mesh without one weight entry per vertex comes
  // out unchanged.
  if (weights.size() != positions.size()) return;
  for (std::size_t v = 0; v < positions.size(); ++v) {
    const BoneWeight& w = weights[v];
    Vec3 p = Vec3::Zero(), n = Vec3::Zero();
    float total = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      if (w.weights[k] <= 0 || w.bones[k] >= boneMatrices.size()) continue;
      const Matrix4x4& m = boneMatrices[w.bones[k]];
      p += m.MultiplyPoint3x4(mesh.positions()[v]) * w.weights[k];
      if (v < normals.size()) n += m.MultiplyVector(mesh.normals()[v]) * w.weights[k];
      total += w.weights[k];
    }
    if (total <= 0) continue;
    // Dividing by the weight actually used makes up for skipped bones. With weights 0.75 and 0.25
    // and the second bone out of range, p is 0.75 of the moved point, and dividing by 0.75
    // restores it instead of pulling it towards the origin.
    positions[v] = p / total;
    if (v < normals.size() && n.SqrMagnitude() > 0) normals[v] = n.Normalized();
  }
}

std::vector<Bounds> Skinning::BoneBoxes(const Mesh& mesh, std::vector<bool>& used) {
  const std::size_t bones = mesh.bindposes().size();
  std::vector<Bounds> boxes(bones);
  used.assign(bones, false);
  const std::vector<BoneWeight>& weights = mesh.boneWeights();
  for (std::size_t v = 0; v < weights.size() && v < mesh.positions().size(); ++v)
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t b = weights[v].bones[k];
      if (weights[v].weights[k] <= 0 || b >= bones) continue;
      const Vec3 p = mesh.positions()[v];
      if (!used[b]) {
        // The first vertex starts the box; growing a default box could take in a point the bone
        // never touches.
        boxes[b] = Bounds::FromMinMax(p, p);
        used[b] = true;
      } else {
        boxes[b].Encapsulate(p);
      }
    }
  return boxes;
}

Bounds Skinning::PoseBounds(const std::vector<Bounds>& boneBoxes, const std::vector<bool>& used,
                            const std::vector<Matrix4x4>& boneMatrices, const Bounds& fallback) {
  bool any = false;
  Bounds out;
  for (std::size_t b = 0; b < boneBoxes.size() && b < boneMatrices.size(); ++b) {
    if (!used[b]) continue;
    const Bounds moved = boneBoxes[b].Transformed(boneMatrices[b]);
    if (!any) {
      out = moved;
      any = true;
    } else {
      out.Encapsulate(moved.min());
      out.Encapsulate(moved.max());
    }
  }
  // No used bone with a matrix means no box was built, so the caller's bounds stand in.
  return any ? out : fallback;
}

}  // namespace engine
