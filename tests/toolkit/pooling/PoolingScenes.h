// Scenes shared by the pooling tests and the pooling benchmark: pooled templates built in
// code in a template scene, and a pool manager set up the way content sets it up.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/pooling/PoolsManager.h"
#include "toolkit/pooling/PreloadPrefab.h"

namespace poolingscenes {

using TAMRIK::PellorToolkit::Pooling::PooledObject;
using TAMRIK::PellorToolkit::Pooling::PoolsManager;
using TAMRIK::PellorToolkit::Pooling::PreloadPrefab;

/// A component with refs inside its tree, so clones exercise ref redirection.
struct Linked : engine::Component {
  int value = 0;
  engine::Ref<engine::Transform> target;
  engine::Ref<Linked> peer;
  template <class V>
  void Fields(V& v) {
    v("value", value);
    v("target", target);
    v("peer", peer);
  }
};

/// A template root carrying PooledObject, in the (never playing) template scene.
inline engine::GameObject& PooledTemplate(engine::Scene& templates, std::string name) {
  engine::GameObject& root = templates.CreateGameObject(std::move(name));
  root.AddComponent<PooledObject>();
  return root;
}

/// The benchmark's template: a pooled root with two linked components and nine descendants
/// (three branches of three), each branch's leaf linked back to the root.
inline engine::GameObject& TenObjectTemplate(engine::Scene& templates) {
  engine::GameObject& root = PooledTemplate(templates, "Effect");
  Linked& a = root.AddComponent<Linked>();
  Linked& b = root.AddComponent<Linked>();
  a.peer = &b;
  b.peer = &a;
  for (int branch = 0; branch < 3; ++branch) {
    engine::Transform* parent = &root.transform();
    for (int depth = 0; depth < 3; ++depth) {
      engine::GameObject& child =
          templates.CreateGameObject("Part" + std::to_string(branch) + std::to_string(depth), parent);
      parent = &child.transform();
    }
    Linked& leaf = parent->gameObject().AddComponent<Linked>();
    leaf.target = &root.transform();
    leaf.peer = &a;
    if (branch == 0) a.target = parent;
  }
  return root;
}

/// A pool manager on a new "PoolsManager" object with a "Pools" container child, configured
/// before its creation runs, as a loaded scene would have it.
inline PoolsManager& MakeManager(engine::Scene& scene, std::vector<PreloadPrefab> preload = {}) {
  engine::GameObject& go = scene.CreateGameObject("PoolsManager");
  go.SetActive(false);
  engine::GameObject& container = scene.CreateGameObject("Pools", &go.transform());
  PoolsManager& manager = go.AddComponent<PoolsManager>();
  manager.SetPoolsContainer(&container.transform());
  manager.SetPreloadPrefabs(std::move(preload));
  go.SetActive(true);
  return manager;
}

}  // namespace poolingscenes
