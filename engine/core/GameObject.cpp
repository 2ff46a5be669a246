// Scene object: creation with its transform, activation and component attachment.
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Scene.h"

namespace engine {

// Builds a scene object around its transform, attaches further components, and answers questions
// about its ancestors. The transform is made here and takes the first slot in the component list,
// which later components follow. Activation and lifecycle calls are left to the scene; this code
// only changes flags and tells the scene when to act.
GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene) {
  Object::SetName(std::move(name));
  SetType(&TypeOf<GameObject>());
  auto* t = new Transform();
  t->SetType(&TypeOf<Transform>());
  t->gameObject_ = this;
  t->hasLifecycle_ = false;
  transform_ = t;
  components_.emplace_back(t);
}

GameObject::~GameObject() {
  // Components go in reverse order of addition; the transform last.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->RefreshActive(*this);
}

bool GameObject::PendingDestroy() const {
  // The walk starts at this object, so a queued grandparent is enough to return true.
  for (const Transform* t = transform_; t; t = t->parent())
    if (t->gameObject().destroyQueued_ || t->gameObject().destroying_) return true;
  return false;
}

bool GameObject::ActiveChain() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  assert(!destroying_ && "adding a component to an object being destroyed");
  // Taken before the move below, which leaves the pointer empty.
  Component& c = *component;
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  transform_->BumpSubtreeVersion();
  // Runs last, so OnCreated can already reach its object and find itself through GetComponent.
  if (activeInHierarchy_) scene_->CreateAndEnable(c);
}

Component& GameObject::AddComponent(const TypeDescriptor& type) {
  assert(type.create && "not a creatable component type");
  Object* o = type.create();
  auto* c = dynamic_cast<Component*>(o);
  assert(c);
  // Set before attaching, because attaching to an active object runs OnCreated at once.
  c->SetType(&type);
  AttachComponent(std::unique_ptr<Component>(c));
  return *c;
}

}  // namespace engine
