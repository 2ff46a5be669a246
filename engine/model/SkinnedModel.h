// SkinnedModel: puts a rigged model on its object: the skeleton as child objects and a
// skinned mesh renderer bound to them, which an Animator on the object then animates.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/model/Model.h"
#include "engine/render/Material.h"

namespace engine {

class SkinnedMeshRenderer;

/// {"$type": "SkinnedModel", "model": "models/runner.glb", "materials": ["materials/X.json"]}.
/// The skeleton is built when the object is created; an object that already holds the
/// skeleton (a copy of a built one) keeps the copy it has.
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
