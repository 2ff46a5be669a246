// Building, snapping, recycling and retiring the ghosts of a ghost trail.
#include "game/fx/GhostPool.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/def/Accessibility.h"

// Moves a fixed set of ghosts between two lists: pool_ holds the parked, inactive ones and ghosts_
// those on display, oldest first. Build fills the pool and has to run before Snap can show
// anything. Snap moves the front of the pool to the back of ghosts_, or reuses the oldest ghost
// when none is parked, and RetireOlderThan sends expired ones back. Scene objects are created only
// in Build, so later calls just place, reshape and toggle them.
void GhostPool::Build(engine::GameObject& effectObject, const Setup& setup) {
  engine::Scene& scene = effectObject.scene();
  // A sibling of the effect object, not a child, so ghosts on display stay where they were snapped
  // while the effect moves on.
  engine::GameObject& container =
      scene.CreateGameObject("_LegacyGhosting:" + effectObject.Name(), effectObject.transform().parent());
  container.layer = effectObject.layer;
  if (setup.rotateLikeModelParent && setup.toCopy)
    if (const engine::Transform* modelParent = setup.toCopy->transform().parent())
      container.transform().SetLocalRotation(modelParent->localRotation());
  container_ = &container;
  pose_ = setup.pose;

  const int count = std::max(1, setup.count);
  count_ = static_cast<std::size_t>(count);
  ghosts_.clear();
  pool_.clear();
  ghosts_.reserve(static_cast<std::size_t>(count));
  pool_.reserve(static_cast<std::size_t>(count));
  const std::string meshName = "_mesh:" + (setup.toCopy ? setup.toCopy->Name() : std::string());
  for (int i = 0; i < count; ++i) {
    engine::GameObject& ghost = scene.CreateGameObject("_SnappedGhost", &container.transform());
    ghost.layer = container.layer;
    engine::GameObject& shape = scene.CreateGameObject(meshName, &ghost.transform());
    shape.layer = ghost.layer;
    if (setup.toCopy) {
      const engine::Transform& model = setup.toCopy->transform();
      shape.transform().SetLocalPositionAndRotation(model.localPosition(), model.localRotation());
      shape.transform().SetLocalScale(model.localScale());
    }

    GhostInfo info;
    info.snappedObject = &ghost;
    auto& filter = shape.AddComponent<engine::MeshFilter>();
    if (setup.mesh) {
      // One clone per ghost: fading colours and baked poses are written into the mesh and would
      // otherwise show on all ghosts at once.
      filter.SetOwnedMesh(setup.mesh->Clone());
      info.mesh = filter.ownedMesh();
      info.mesh->dynamic = true;  // repainted every frame while on display
    }
    auto& renderer = shape.AddComponent<engine::MeshRenderer>();
    if (setup.material) {
      renderer.SetSharedMaterial(setup.material);
      // The ghost's own copy: its tint fades without touching the other ghosts.
      if (engine::Material* own = renderer.InstanceMaterial(0)) info.listMat.emplace_back(own);
    }
    ghost.SetActive(false);
    pool_.push_back(std::move(info));
  }
}

void GhostPool::Snap(const engine::Transform& effect, float currentTime, float lifeTime) {
  bool recycled = false;
  if (!pool_.empty() && ghosts_.size() < count_) {
    ghosts_.push_back(std::move(pool_.front()));
    pool_.erase(pool_.begin());
    if (engine::GameObject* go = ghosts_.back().snappedObject.Get()) go->SetActive(true);
  } else if (!ghosts_.empty()) {
    // Makes the oldest ghost the newest while its object stays active: A B C becomes B C A, and A
    // is then placed and stamped below.
    std::rotate(ghosts_.begin(), ghosts_.begin() + 1, ghosts_.end());
    recycled = true;
  } else {
    return;  // never built
  }

  GhostInfo& ghost = ghosts_.back();
  if (engine::GameObject* go = ghost.snappedObject.Get()) {
    go->transform().SetPositionAndRotation(effect.position(), effect.rotation());
    go->transform().SetLocalScale(effect.localScale());
  }
  ghost.snapTime = currentTime;
  if (const engine::SkinnedMeshRenderer* pose = pose_.Get(); pose && ghost.mesh) {
    pose->BakeMesh(*ghost.mesh);
    ghost.mesh->dynamic = true;
  }

  if (recycled) {
    // Equal steps ending at currentTime: with 4 ghosts, lifeTime 1 and currentTime 10 the stamps
    // become 9.25, 9.5, 9.75 and 10, which keeps the oldest-first order.
    const float n = static_cast<float>(ghosts_.size());
    for (std::size_t i = 0; i < ghosts_.size(); ++i)
      ghosts_[i].snapTime = (currentTime - lifeTime) + (lifeTime / n) * static_cast<float>(i + 1);
  }
}

void GhostPool::RetireOlderThan(float now, float lifeTime) {
  // Stamps rise from front to back, so the first ghost still young enough ends the search; this
  // relies on snapshot times that do not go backwards.
  while (!ghosts_.empty() && now - ghosts_.front().snapTime > lifeTime) {
    if (engine::GameObject* go = ghosts_.front().snappedObject.Get()) go->SetActive(false);
    pool_.push_back(std::move(ghosts_.front()));
    ghosts_.erase(ghosts_.begin());
  }
}

void GhostPool::Destroy() {
  if (engine::GameObject* container = container_.Get()) engine::Destroy(*container);
  container_ = nullptr;
  ghosts_.clear();
  pool_.clear();
}

float GhostPool::LifeFor(float lifeTime) {
  return Accessibility::ReducedMotion() ? lifeTime * kReducedMotionLife : lifeTime;
}

float GhostPool::NormalisedAge(const GhostInfo& ghost, float now, float lifeTime) {
  // Avoids dividing by zero; a zero or negative life counts as age 0, the start of the fade.
  if (lifeTime <= 0) return 0;
  return engine::Mathf::Clamp01((now - ghost.snapTime) / lifeTime);
}
