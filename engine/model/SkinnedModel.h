// SkinnedModel: puts a model's node tree on its object: the skeleton and animated nodes as child
// objects, a skinned mesh renderer bound to the bones, rigid meshes on their nodes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/model/Model.h"
#include "engine/render/Material.h"

namespace engine {

class SkinnedMeshRenderer;

/// {"$type": "SkinnedModel", "model": "models/runner.glb", "materials": ["materials/X.json"]}.
/// The nodes are built when the object is created, each rigid mesh of them with a MeshFilter
/// and a MeshRenderer (drawn with materials); an Animator on the object then plays the file's
/// clips over them. An object that already holds the nodes (a copy of a built one) keeps the
/// copy it has.
class SkinnedModel final : public Component {
 public:
  Ref<Model> model;
  /// The renderer's materials.
  std::vector<Ref<Material>> materials;

  template <class V>
  void Fields(V& v) {
    v("model", model);
    v("materials", materials);
  }

  /// Builds the skeleton and the renderer now, unless they exist; the renderer, or null
  /// without a model.
  SkinnedMeshRenderer* Build();

 protected:
  void OnCreated() override { Build(); }
};

}  // namespace engine
