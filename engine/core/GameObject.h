// GameObject: a scene object with an active flag, a layer, a transform and components.
// Objects are created through a Scene (or by cloning) and owned by it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeDescriptor.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and all its ancestors, in a playing scene, and not under construction.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activation runs OnCreated/OnEnabled on newly active components, parents before children.
  void SetActive(bool active);

  int layer = 0;

  /// Adds a component; on an active object its OnCreated and OnEnabled run before this returns.
  template <class T>
  T& AddComponent() {
    TypeDescriptor& type = TypeOf<T>();
    auto* c = new T();
    c->SetType(&type);
    AttachComponent(std::unique_ptr<Component>(c));
    return *c;
  }
  /// Adds a component of a registered type (by descriptor).
  Component& AddComponent(const TypeDescriptor& type);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = FastCast<T>(c.get()); t && !c->destroying_ && !c->destroyQueued_) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = FastCast<T>(c.get()); t && !c->destroying_ && !c->destroyQueued_) out.push_back(t);
  }
  /// Depth first over this object and its descendants; inactive objects are skipped unless
  /// includeInactive (an inactive object hides its whole subtree).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  /// This object or its nearest ancestor that carries a T, active or not.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  bool IsDestroying() const { return destroying_; }
  /// True when this object or an ancestor is being destroyed or waits for the end-of-frame
  /// destruction: lookups skip it.
  bool PendingDestroy() const;
  /// This object's and every ancestor's own active flag (what lookups filter on; also true
  /// for templates, which are never active in a playing scene).
  bool ActiveChain() const;

 private:
  friend class Scene;
  friend class Component;
  GameObject(Scene& scene, std::string name);
  void AttachComponent(std::unique_ptr<Component> component);
  template <class T>
  T* FindInSubtree(bool includeInactive) const;
  template <class T>
  void CollectInSubtree(std::vector<T*>& out, bool includeInactive) const;

  Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool constructing_ = false;  // being cloned or loaded: no lifecycle calls yet
  bool destroying_ = false;
  bool destroyQueued_ = false;  // Destroy was asked for: searches skip its subtree
  std::size_t sceneIndex_ = 0;
};

template <class T>
T* GameObject::FindInSubtree(bool includeInactive) const {
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children()) {
    GameObject& go = child->gameObject();
    if ((!includeInactive && !go.activeSelf_) || go.destroyQueued_) continue;
    if (T* t = go.FindInSubtree<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::CollectInSubtree(std::vector<T*>& out, bool includeInactive) const {
  GetComponents<T>(out);
  for (Transform* child : transform_->children()) {
    GameObject& go = child->gameObject();
    if ((!includeInactive && !go.activeSelf_) || go.destroyQueued_) continue;
    go.CollectInSubtree<T>(out, includeInactive);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if ((!includeInactive && !ActiveChain()) || PendingDestroy()) return nullptr;
  return FindInSubtree<T>(includeInactive);
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if ((!includeInactive && !ActiveChain()) || PendingDestroy()) return;
  CollectInSubtree<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* found = t->gameObject().GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace engine
