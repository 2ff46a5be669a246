// Cloning of object trees and destruction, the way game code asks for them.
#pragma once

#include <cassert>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

/// Deep-copies original's tree under parent (or at the root of the active scene). Local
/// placement is copied; every ref that points inside the copied tree is redirected to the
/// matching copy. Lifecycle calls of the copy run before this returns.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
/// Same, then placed at position and rotation (local to parent).
GameObject& Instantiate(const GameObject& original, Transform* parent, Vec3 localPosition, Quat localRotation);
/// Builds the copy under construction (no lifecycle yet) so the caller can adjust it first;
/// finish with Scene::FinishConstruction.
/// mapping, when given, receives (original, copy) pairs for every object and component.
GameObject& CloneUnderConstruction(const GameObject& original, Scene& scene, Transform* parent,
                                   std::vector<std::pair<const Object*, Object*>>* mapping = nullptr);

/// Clones the component's object and returns the matching component of the copy.
template <class T>
T& Instantiate(const T& component, Transform* parent = nullptr) {
  const GameObject& original = component.gameObject();
  std::size_t index = 0;
  for (; index < original.components().size(); ++index)
    if (original.components()[index].get() == &component) break;
  GameObject& copy = Instantiate(original, parent);
  T* t = dynamic_cast<T*>(copy.components()[index].get());
  assert(t);
  return *t;
}

/// Destroys the object (or component) at the end of the current frame.
void Destroy(Object& object);
/// Destroys at once. Prefer Destroy during a frame.
void DestroyImmediate(Object& object);

}  // namespace engine
