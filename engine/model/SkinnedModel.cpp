// SkinnedModel: the skeleton's objects and the renderer bound to them.
#include "engine/model/SkinnedModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

SkinnedMeshRenderer* SkinnedModel::Build() {
  const Model* m = model.Get();
  if (!m) return nullptr;
  GameObject& go = gameObject();
  if (auto* existing = go.GetComponent<SkinnedMeshRenderer>(); existing && existing->mesh.Get() == m->mesh)
    return existing;
  std::vector<Transform*> made(m->nodes.size(), nullptr);
  for (std::size_t i = 0; i < m->nodes.size(); ++i) {
    const ModelNode& n = m->nodes[i];
    Transform* parent = n.parent >= 0 ? made[static_cast<std::size_t>(n.parent)] : &go.transform();
    // A node built earlier under the same path (the object holds its skeleton already) is reused.
    Transform* t = parent->Find(n.name);
    if (!t) t = &go.scene().CreateGameObject(n.name, parent).transform();
    t->SetLocalPosition(n.position);
    t->SetLocalRotation(n.rotation);
    t->SetLocalScale(n.scale);
    made[i] = t;
  }
  auto& renderer = go.AddComponent<SkinnedMeshRenderer>();
  renderer.mesh = m->mesh;
  renderer.materials = materials;
  for (const int node : m->bones) renderer.bones.emplace_back(made[static_cast<std::size_t>(node)]);
  if (!m->mesh) Log::Warning("SkinnedModel on \"" + go.Name() + "\": the model has no skinned mesh", this);
  return &renderer;
}

}  // namespace engine
