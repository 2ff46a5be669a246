// Model: what a rigged model file holds beyond its meshes: the skeleton's nodes, the skinned
// mesh and its bones, and the animation clips over those bones.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Asset.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"

namespace engine {

/// One node of the skeleton, placed relative to its parent (-1: the model's object).
struct ModelNode {
  std::string name;
  int parent = -1;
  Vec3 position{0, 0, 0};
  Quat rotation = Quat::Identity();
  Vec3 scale{1, 1, 1};
  /// A rigid mesh shown at this node, in the node's own space; null for none.
  const Mesh* mesh = nullptr;
};

/// Made by the glTF importer, never loaded from JSON. Node names are unique, so a clip's
/// curve path ("Hips/Spine") names one node. The nodes are the skin's joints, the nodes that
/// animations move (a prop animated as a whole) and the nodes above and below those.
class Model final : public Asset {
 public:
  /// Parents before their children.
  std::vector<ModelNode> nodes;
  /// The skinned mesh (one of the file's meshes), or null for a model without a skin.
  const Mesh* mesh = nullptr;
  /// Per bone of the mesh (bind pose i), the index of its node.
  std::vector<int> bones;
  /// The file's animations, over the built nodes' local position, rotation and scale.
  std::vector<const AnimationClip*> clips;

  /// The "/" path of node index below the model's object.
  std::string PathOf(int index) const;
};

}  // namespace engine
