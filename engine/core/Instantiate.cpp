// Deep copy of object trees with redirection of internal references.
#include "engine/core/Instantiate.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Clones an object tree in two passes and routes destroy requests to the owning scene. The first
// pass copies objects, transforms and components depth first and records each original with its
// copy. The second uses the sorted record to redirect references between them. Instantiate then
// finishes construction, once the whole tree is consistent.
class CloneMap final : public RefRemapper {
 public:
  std::vector<std::pair<const Object*, Object*>> pairs;
  void Add(const Object* original, Object* copy) { pairs.emplace_back(original, copy); }
  // Map searches by binary search, so all pairs must be added before this and none after.
  void Seal() { std::sort(pairs.begin(), pairs.end()); }
  Object* Map(const Object* original) const override {
    if (!original) return nullptr;
    // Null sorts before any copy, so the search lands on the pair of this original when there is
    // one.
    auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(original, static_cast<Object*>(nullptr)));
    // With pairs A to A2 and B to B2, Map(B) gives B2, while an object outside the tree gives
    // null.
    return it != pairs.end() && it->first == original ? it->second : nullptr;
  }
};

GameObject& CopyTree(const GameObject& original, Scene& scene, Transform* parent, CloneMap& map) {
  GameObject& copy = scene.CreateUnderConstruction(original.Name(), parent);
  copy.layer = original.layer;
  if (!original.activeSelf()) copy.SetActive(false);
  const Transform& ot = original.transform();
  Transform& ct = copy.transform();
  ct.SetLocalPosition(ot.localPosition());
  ct.SetLocalRotation(ot.localRotation());
  ct.SetLocalScale(ot.localScale());
  map.Add(&original, &copy);
  map.Add(&ot, &ct);
  for (const auto& oc : original.components()) {
    // The new object already has its transform, filled in above; adding it again would make a
    // second one.
    if (oc.get() == &ot) continue;
    const TypeDescriptor* type = oc->Type();
    assert(type && type->create && "cloning a component whose type cannot be created");
    Component& cc = copy.AddComponent(*type);
    type->copyFields(cc, *oc);
    // A new component starts enabled, so only a disabled original needs this.
    if (!oc->enabled()) cc.SetEnabled(false);
    map.Add(oc.get(), &cc);
  }
  for (const Transform* child : ot.children()) CopyTree(child->gameObject(), scene, &ct, map);
  return copy;
}

}  // namespace

GameObject& CloneUnderConstruction(const GameObject& original, Scene& scene, Transform* parent,
                                   std::vector<std::pair<const Object*, Object*>>* mapping) {
  CloneMap map;
  GameObject& copy = CopyTree(original, scene, parent, map);
  map.Seal();
  // Runs after the whole tree is copied, since a component may refer to an object copied later
  // than itself.
  for (auto& [from, to] : map.pairs)
    if (const TypeDescriptor* type = to->Type(); type && dynamic_cast<Component*>(to) && type->remapRefs)
      type->remapRefs(*to, map);
  // The caller receives the pairs in order of the originals' addresses, not in tree order.
  if (mapping) *mapping = std::move(map.pairs);
  return copy;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  // A parent decides the scene, even when another one is active.
  Scene* scene = parent ? &parent->gameObject().scene() : Scene::Active();
  assert(scene && "no active scene to instantiate into");
  GameObject& copy = CloneUnderConstruction(original, *scene, parent);
  scene->FinishConstruction(copy);
  return copy;
}

GameObject& Instantiate(const GameObject& original, Transform* parent, Vec3 localPosition, Quat localRotation) {
  Scene* scene = parent ? &parent->gameObject().scene() : Scene::Active();
  assert(scene && "no active scene to instantiate into");
  GameObject& copy = CloneUnderConstruction(original, *scene, parent);
  // Placed before construction finishes, so lifecycle code that runs then sees the final position.
  copy.transform().SetLocalPositionAndRotation(localPosition, localRotation);
  scene->FinishConstruction(copy);
  return copy;
}

// An object that is neither a scene object nor a component is only logged and left alone.
void Destroy(Object& object) {
  if (auto* go = dynamic_cast<GameObject*>(&object))
    go->scene().Destroy(object);
  else if (auto* c = dynamic_cast<Component*>(&object))
    c->gameObject().scene().Destroy(object);
  else
    Log::Error("Destroy: not a scene object or component", &object);
}

void DestroyImmediate(Object& object) {
  if (auto* go = dynamic_cast<GameObject*>(&object))
    go->scene().DestroyImmediate(object);
  else if (auto* c = dynamic_cast<Component*>(&object))
    c->gameObject().scene().DestroyImmediate(object);
  else
    Log::Error("DestroyImmediate: not a scene object or component", &object);
}

}  // namespace engine
