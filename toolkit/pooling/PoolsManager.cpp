// PoolsManager: taking instances from pools and creating them on demand, giving them back,
// preloading at creation and destroying every instance when the manager goes away.
#include "toolkit/pooling/PoolsManager.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace TAMRIK::PellorToolkit::Pooling {
namespace {

engine::Scene& SceneFor(engine::Transform* parent) {
  engine::Scene* scene = parent ? &parent->gameObject().scene() : engine::Scene::Active();
  assert(scene && "no scene to instantiate into: give a parent or run an engine");
  return *scene;
}

// The copy is placed and given its active flag while still outside the lifecycle, so its
// creation callbacks run at most once, already in place, and the template is never touched.
engine::GameObject& BeginClone(const engine::GameObject& prefab, engine::Scene& scene, engine::Transform* parent,
                               engine::Vec3 position, engine::Quat rotation, bool startActive) {
  engine::GameObject& copy = engine::CloneUnderConstruction(prefab, scene, parent);
  copy.transform().SetLocalPositionAndRotation(position, rotation);
  copy.SetActive(startActive);
  return copy;
}

void DestroyObject(engine::GameObject& go) {
  // Editor tools run outside the frame loop, where a deferred destroy would never happen.
  if (engine::Application::isPlaying())
    engine::Destroy(go);
  else
    engine::DestroyImmediate(go);
}

}  // namespace

engine::GameObject& PoolsManager::InstantiateObject(const engine::GameObject& prefab, engine::Transform* parent,
                                                    engine::Vec3 position, engine::Quat rotation, bool startActive) {
  if (engine::Application::isPlaying()) {
    if (PooledObject* pooled = prefab.GetComponent<PooledObject>()) {
      if (engine::Ref<PoolsManager> manager = Instance())
        return manager->TakeFromPool(*pooled, parent, position, rotation, startActive);
      engine::Log::Warning("Trying to instantiate a pooled object whereas ther is no PoolsManager in the scene",
                           &prefab);
    }
  }
  engine::Scene& scene = SceneFor(parent);
  engine::GameObject& copy = BeginClone(prefab, scene, parent, position, rotation, startActive);
  scene.FinishConstruction(copy);
  return copy;
}

Pool& PoolsManager::FindOrCreatePool(PooledObject& prefab) {
  const int key = prefab.gameObject().GetInstanceID();
  auto it = pools.find(key);
  if (it == pools.end()) {
    it = pools.emplace(key, Pool{}).first;
    it->second.id = key;
    it->second.prefab = &prefab;
  }
  return it->second;
}

engine::GameObject& PoolsManager::TakeFromPool(PooledObject& prefab, engine::Transform* parent, engine::Vec3 position,
                                               engine::Quat rotation, bool startActive) {
  // std::map keeps this reference valid while listeners create other pools.
  Pool& pool = FindOrCreatePool(prefab);
  PooledObject* taken = nullptr;
  // An instance destroyed directly while parked is dropped here rather than handed out.
  while (!taken && !pool.freeObjects.empty()) {
    taken = pool.freeObjects.front().Get();
    pool.freeObjects.erase(pool.freeObjects.begin());
  }
  if (!taken) {
    engine::GameObject& created = CreateInstance(pool, parent, position, rotation, startActive);
    taken = created.GetComponent<PooledObject>();
    assert(taken && "a pooled template's clone lost its PooledObject");
  } else {
    pool.usedObjets.emplace_back(taken);
    taken->transform().SetParent(parent, false);
  }
  engine::GameObject& go = taken->gameObject();
  go.transform().SetLocalPositionAndRotation(position, rotation);
  go.SetActive(startActive);
  taken->Use();
  return go;
}

engine::GameObject& PoolsManager::CreateInstance(Pool& pool, engine::Transform* parent, engine::Vec3 position,
                                                 engine::Quat rotation, bool startActive) {
  PooledObject* prefab = pool.prefab.Get();
  assert(prefab && "creating an instance for a pool whose template is gone");
  engine::Scene& scene = SceneFor(parent);
  engine::GameObject& copy = BeginClone(prefab->gameObject(), scene, parent, position, rotation, startActive);
  copy.SetName(prefab->Name() + "_" + std::to_string(pool.totalObjectsCount));
  PooledObject* pooled = copy.GetComponent<PooledObject>();
  assert(pooled);
  pooled->AddToPool(pool.id);
  // The bookkeeping is done before the copy's creation callbacks, which may already use or
  // release it.
  pool.usedObjets.emplace_back(pooled);
  ++pool.totalObjectsCount;
  scene.FinishConstruction(copy);
  return copy;
}

void PoolsManager::ReleaseObject(engine::GameObject& obj) {
  if (PooledObject* pooled = obj.GetComponent<PooledObject>()) {
    ReleasePooledObject(*pooled);
    return;
  }
  DestroyObject(obj);
}

void PoolsManager::ReleasePooledObject(PooledObject& pooledObject) {
  engine::Ref<PoolsManager> manager = Instance();
  if (manager && pooledObject.PoolId() != -1)
    manager->GiveBack(pooledObject);
  else
    DestroyObject(pooledObject.gameObject());
}

void PoolsManager::GiveBack(PooledObject& pooledObject) {
  if (!pooledObject.Used()) {
    engine::Log::Warning("Releasing a non used object", &pooledObject.gameObject());
    return;
  }
  auto it = pools.find(pooledObject.PoolId());
  if (it == pools.end()) {
    engine::Log::Warning("Releasing used object but no pool found", &pooledObject.gameObject());
    return;
  }
  Pool& pool = it->second;
  auto& used = pool.usedObjets;
  for (std::size_t i = 0; i < used.size();) {
    PooledObject* entry = used[i].Get();
    // Order does not matter here; entries destroyed directly are swept out on the way.
    if (entry == &pooledObject || !entry) {
      used[i] = used.back();
      used.pop_back();
      if (entry) break;
    } else {
      ++i;
    }
  }
  pool.freeObjects.emplace_back(&pooledObject);
  pooledObject.gameObject().SetActive(false);
  pooledObject.transform().SetParent(poolsContainer.Get(), false);
  pooledObject.Release();
}

void PoolsManager::ReleaseAllPooledChildren(engine::Transform& parent) {
  std::vector<PooledObject*> found;
  parent.gameObject().GetComponentsInChildren(found, true);
  // Refs: releasing or destroying one object may take others with it.
  std::vector<engine::Ref<PooledObject>> targets(found.begin(), found.end());
  for (const engine::Ref<PooledObject>& target : targets)
    if (PooledObject* pooled = target.Get(); pooled && pooled->Used()) ReleasePooledObject(*pooled);
}

engine::Routine PoolsManager::DelayReleaseObject(engine::Ref<engine::GameObject> go, float delay) {
  co_await engine::WaitForSeconds{delay};
  if (engine::GameObject* target = go.Get()) ReleaseObject(*target);
  co_await engine::NextFrame{};
}

void PoolsManager::AwakeInstance() {
  pools.clear();
  int preloaded = 0;
  // By index: a listener of a preloaded object could rewrite the list.
  for (std::size_t i = 0; i < preloadPrefabs.size(); ++i) {
    PooledObject* prefab = preloadPrefabs[i].prefab.Get();
    if (!prefab) {
      engine::Log::Warning("PoolsManager: preload entry " + std::to_string(i) + " has no prefab", this);
      continue;
    }
    const int count = preloadPrefabs[i].preloadCount;
    Pool& pool = FindOrCreatePool(*prefab);
    for (int n = 0; n < count; ++n) {
      engine::GameObject& go =
          CreateInstance(pool, poolsContainer.Get(), engine::Vec3::Zero(), engine::Quat::Identity(), false);
      GiveBack(*go.GetComponent<PooledObject>());
      ++preloaded;
    }
  }
  engine::Log::Info("PoolsManager ready: " + std::to_string(preloaded) + " objects preloaded in " +
                        std::to_string(pools.size()) + " pools",
                    this);
}

void PoolsManager::Clear() {
  // Every instance leaves its pool before any is destroyed, so callbacks run by the destroys
  // that release pooled objects destroy them too instead of parking them again.
  std::vector<engine::Ref<PooledObject>> doomed;
  for (auto& [id, pool] : pools) {
    for (auto* list : {&pool.freeObjects, &pool.usedObjets})
      for (const engine::Ref<PooledObject>& entry : *list)
        if (PooledObject* pooled = entry.Get()) {
          pooled->RemoveFromPool();
          doomed.push_back(entry);
        }
    pool.totalObjectsCount = 0;
    pool.freeObjects.clear();
    pool.usedObjets.clear();
  }
  for (const engine::Ref<PooledObject>& entry : doomed)
    if (PooledObject* pooled = entry.Get()) DestroyObject(pooled->gameObject());
}

void PoolsManager::SaveCurrentToPreloading() {
  preloadPrefabs.clear();
  for (const auto& [id, pool] : pools) preloadPrefabs.push_back(PreloadPrefab{pool.prefab, pool.totalObjectsCount});
}

const Pool* PoolsManager::FindPool(int id) const {
  auto it = pools.find(id);
  return it == pools.end() ? nullptr : &it->second;
}

}  // namespace TAMRIK::PellorToolkit::Pooling
