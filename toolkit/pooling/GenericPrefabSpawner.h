// GenericPrefabSpawner: a component that keeps one instance of a template as its child,
// obtained and given back through the pool manager, and refilled whenever its object is reused.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "toolkit/pooling/PooledObjectListener.h"
#include "toolkit/pooling/PoolsManager.h"

namespace TAMRIK::PellorToolkit::Pooling {

/// Spawns every PrefabSpawner under root (root's own first); see GenericPrefabSpawner::RecursiveSpawn.
void RecursiveSpawnPrefabSpawners(engine::GameObject& root);

/// T is the component type the template is referenced by. Spawning also works while the
/// application is not playing (editor tools): the instance is then a plain clone.
template <class T>
class GenericPrefabSpawner : public engine::Component, public PooledObjectListener {
 public:
  /// The template to keep an instance of.
  engine::Ref<T> prefab;

  /// Replaces the current child with a fresh instance of prefab, placed at the spawner's
  /// origin with identity rotation and unit scale, then calls OnSpawned(). Does nothing at
  /// all (not even cleaning) without a prefab.
  void Spawn() {
    if (!prefab) return;
    Clean();
    // Cleaning may have destroyed the template (a scene object under the spawner).
    const T* source = prefab.Get();
    if (!source) return;
    // Fetched inactive and placed before activation, so its enable callbacks see it in place.
    T* spawned =
        PoolsManager::InstantiatePrefab(*source, &transform(), engine::Vec3::Zero(), engine::Quat::Identity(), false);
    instance = spawned;
    if (!spawned) return;
    engine::Transform& t = spawned->transform();
    t.SetLocalPosition(engine::Vec3::Zero());
    t.SetLocalRotation(engine::Quat::Identity());
    t.SetLocalScale(engine::Vec3::One());
    spawned->gameObject().SetActive(true);
    OnSpawned();
  }

  /// Spawns this spawner's object tree: see the static overload.
  void RecursiveSpawn() { RecursiveSpawn(gameObject()); }
  /// Spawns root's PrefabSpawner if it has one, then recurses into every PrefabSpawner on
  /// root's active descendants. A nested spawner is spawned once per spawner above it and
  /// ends with one instance, since every spawn cleans first.
  static void RecursiveSpawn(engine::GameObject& root) { RecursiveSpawnPrefabSpawners(root); }

  /// The spawner's object was parked: give its instance back.
  void OnRelease() override { Clean(); }
  /// The spawner's object was handed out again: refill it.
  void OnReset() override { Spawn(); }

  template <class V>
  void Fields(V& v) {
    v("prefab", prefab);
  }

 protected:
  void OnCreated() override { Spawn(); }

  /// Gives back the current instance and every other direct child of the spawner's object.
  void Clean() {
    if (T* current = instance.Get(); current && current->transform().parent() == &transform()) {
      PoolsManager::ReleaseObject(current->gameObject());
      instance = nullptr;
    }
    // Releasing reparents or destroys children: walk handles taken beforehand. The stack is
    // shared by nested cleans and keeps its storage.
    std::vector<engine::ObjectHandle>& stack = ChildStack();
    const std::size_t mark = stack.size();
    for (const engine::Transform* child : transform().children()) stack.push_back(child->Handle());
    const std::size_t end = stack.size();
    for (std::size_t i = mark; i < end; ++i) {
      auto* child = dynamic_cast<engine::Transform*>(engine::Object::Resolve(stack[i]));
      if (child && child->parent() == &transform()) PoolsManager::ReleaseObject(child->gameObject());
    }
    stack.resize(mark);
  }

  /// Called after each spawn, once the instance is placed and active.
  virtual void OnSpawned() {}

  /// The current spawned instance.
  engine::Ref<T> instance;

 private:
  static std::vector<engine::ObjectHandle>& ChildStack() {
    static std::vector<engine::ObjectHandle> stack;
    return stack;
  }
};

}  // namespace TAMRIK::PellorToolkit::Pooling
