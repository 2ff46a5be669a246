// SkinnedModel: the skeleton's objects and the renderer bound to them.
#include "engine/model/SkinnedModel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

SkinnedMeshRenderer* SkinnedModel::Build() {
  const Model* m = model.Get();
  if (!m) return nullptr;
  GameObject& go = gameObject();
  // A model without a skin has a null mesh, so a renderer built for it earlier matches here too
  // and is returned as it is.
  if (auto* existing = go.GetComponent<SkinnedMeshRenderer>(); existing && existing->mesh.Get() == m->mesh)
    return existing;
  std::vector<Transform*> made(m->nodes.size(), nullptr);
  for (std::size_t i = 0; i < m->nodes.size(); ++i) {
    const ModelNode& n = m->nodes[i];
    // Relies on parents preceding children in the node list: the parent's slot in made is already
    // filled. A parent of -1 hangs the node on this object.
    Transform* parent = n.parent >= 0 ? made[static_cast<std::size_t>(n.parent)] : &go.transform();
    // A node built earlier under the same path (the object holds its skeleton already) is reused.
    Transform* t = parent->Find(n.name);
    if (!t) t = &go.scene().CreateGameObject(n.name, parent).transform();
    // Reused nodes are put back to the model's local pose as well.
    t->SetLocalPosition(n.position);
    t->SetLocalRotation(n.rotation);
    t->SetLocalScale(n.scale);
    // The MeshFilter check keeps a reused node from gaining a second filter and renderer.
    if (n.mesh && !t->gameObject().GetComponent<MeshFilter>()) {
      t->gameObject().AddComponent<MeshFilter>().mesh = n.mesh;
      t->gameObject().AddComponent<MeshRenderer>().materials = materials;
    }
    made[i] = t;
  }
  auto& renderer = go.AddComponent<SkinnedMeshRenderer>();
  renderer.mesh = m->mesh;
  renderer.materials = materials;
  // Order matters: bone i must pair with bind pose i. Bones {2, 0} bind made[2], then made[0].
  for (const int node : m->bones) renderer.bones.emplace_back(made[static_cast<std::size_t>(node)]);
  const bool rigid = std::any_of(m->nodes.begin(), m->nodes.end(), [](const ModelNode& n) { return n.mesh; });
  if (!m->mesh && !rigid) Log::Warning("SkinnedModel on \"" + go.Name() + "\": the model has no mesh to show", this);
  return &renderer;
}

}  // namespace engine
