// PoolsManager: the scene's pool manager. It keeps one pool per pooled template, hands out
// parked instances (creating new ones on demand) and parks released ones under its container.
#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "toolkit/UniqueInstance.h"
#include "toolkit/pooling/Pool.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/pooling/PreloadPrefab.h"

namespace TAMRIK::PellorToolkit::Pooling {

/// Callers use the static operations, which find the scene's manager themselves and fall back
/// to plain cloning and destroying when there is none or the template is not pooled, so a
/// caller never needs to know whether a template is pooled.
class PoolsManager : public UniqueInstance<PoolsManager> {
 public:
  /// An instance of the template whose root carries prefab, under parent (or the scene root),
  /// at the given local position and rotation, active or not as startActive; returns the
  /// instance's component matching prefab. While the application plays and the root carries
  /// a PooledObject, the instance comes from the template's pool: give it back with
  /// ReleaseObject, never destroy it directly.
  template <class T>
  static T* InstantiatePrefab(const T& prefab, engine::Transform* parent, engine::Vec3 position = engine::Vec3::Zero(),
                              engine::Quat rotation = engine::Quat::Identity(), bool startActive = true) {
    const engine::GameObject& root = prefab.gameObject();
    engine::GameObject& copy = InstantiateObject(root, parent, position, rotation, startActive);
    return MatchingComponent(root, prefab, copy);
  }

  /// Gives back an object obtained from InstantiatePrefab: a pooled instance is parked in its
  /// pool, anything else is destroyed (at once when the application is not playing).
  static void ReleaseObject(engine::GameObject& obj);
  /// The same, for the object's PooledObject.
  static void ReleasePooledObject(PooledObject& pooledObject);
  /// Gives back every handed-out pooled object on parent and its descendants, inactive ones
  /// included; poolless ones among them are destroyed.
  static void ReleaseAllPooledChildren(engine::Transform& parent);
  /// Releases go after delay seconds of scaled game time, then ends a frame later. Start it
  /// on a component whose life covers the delay: `owner.StartRoutine(DelayReleaseObject(go, 1))`.
  /// Nothing happens when go was destroyed meanwhile.
  static engine::Routine DelayReleaseObject(engine::Ref<engine::GameObject> go, float delay);

  /// Rewrites the preload list from the current pools: each template with the number of
  /// instances created for it so far.
  void SaveCurrentToPreloading();

  /// The pool of a template's instance id, or null.
  const Pool* FindPool(int id) const;
  std::size_t PoolCount() const { return pools.size(); }

  engine::Ref<engine::Transform> PoolsContainer() const { return poolsContainer; }
  /// Set before the manager is created (its object inactive) when it is built in code.
  void SetPoolsContainer(engine::Transform* container) { poolsContainer = container; }
  const std::vector<PreloadPrefab>& PreloadPrefabs() const { return preloadPrefabs; }
  /// Read when the manager is created; set it before that when the manager is built in code.
  void SetPreloadPrefabs(std::vector<PreloadPrefab> entries) { preloadPrefabs = std::move(entries); }

  template <class V>
  void Fields(V& v) {
    v("poolsContainer", poolsContainer);
    v("preloadPrefabs", preloadPrefabs);
  }

 protected:
  /// Fills the preloaded pools.
  void AwakeInstance() override;
  void OnQuitting() override { Clear(); }
  void OnDestroyed() override { Clear(); }

 private:
  static engine::GameObject& InstantiateObject(const engine::GameObject& prefab, engine::Transform* parent,
                                               engine::Vec3 position, engine::Quat rotation, bool startActive);
  template <class T>
  static T* MatchingComponent(const engine::GameObject& original, const T& component, engine::GameObject& copy) {
    // The copy keeps the original's component order, so the same slot holds the match.
    const auto& from = original.components();
    const auto& to = copy.components();
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
      if (from[i].get() == &component)
        if (auto* match = dynamic_cast<T*>(to[i].get())) return match;
    return copy.GetComponent<T>();
  }

  Pool& FindOrCreatePool(PooledObject& prefab);
  engine::GameObject& TakeFromPool(PooledObject& prefab, engine::Transform* parent, engine::Vec3 position,
                                   engine::Quat rotation, bool startActive);
  engine::GameObject& CreateInstance(Pool& pool, engine::Transform* parent, engine::Vec3 position,
                                     engine::Quat rotation, bool startActive);
  void GiveBack(PooledObject& pooledObject);
  /// Destroys every instance of every pool and empties the pools; the pool records stay.
  void Clear();

  engine::Ref<engine::Transform> poolsContainer;
  std::vector<PreloadPrefab> preloadPrefabs;
  std::map<int, Pool> pools;
};

}  // namespace TAMRIK::PellorToolkit::Pooling
