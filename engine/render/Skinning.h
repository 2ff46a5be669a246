// Skinning on the CPU: the reference the GPU's skinning shader follows, used to bake a posed
// skinned mesh into a rigid one and to bound a pose.
#pragma once

#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Static.
class Skinning {
 public:
  /// Each vertex of mesh moved by its bones: the weighted sum of boneMatrices[bone] applied
  /// to it (a bone matrix takes a bind-pose vertex to its posed place, see
  /// SkinnedMeshRenderer). Normals follow the same blend, renormalised. A rigid mesh, or a
  /// bone index past the matrices, leaves the vertex as it is.
  static void Apply(const Mesh& mesh, const std::vector<Matrix4x4>& boneMatrices, std::vector<Vec3>& positions,
                    std::vector<Vec3>& normals);

  /// Per bone, the box around the bind-pose vertices it moves at all; used[bone] is false
  /// for a bone that moves none.
  static std::vector<Bounds> BoneBoxes(const Mesh& mesh, std::vector<bool>& used);
  /// A box holding every vertex of the posed mesh: a blended vertex lies between the places
  /// its bones give it, so the union of each bone's moved box holds it.
  static Bounds PoseBounds(const std::vector<Bounds>& boneBoxes, const std::vector<bool>& used,
                           const std::vector<Matrix4x4>& boneMatrices, const Bounds& fallback);
};

}  // namespace engine
