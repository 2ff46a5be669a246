// The ghosts of a ghost trail: built once under a container object, put on display by
// snapshots (recycling the oldest when all are shown) and retired once older than their life.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/fx/GhostInfo.h"

class GhostPool {
 public:
  /// What every ghost shows and how many there are.
  struct Setup {
    const engine::Mesh* mesh = nullptr;
    engine::Material* material = nullptr;
    const engine::GameObject* toCopy = nullptr;
    int count = 20;
    /// Turns the container like toCopy's parent (the stepped trail does).
    bool rotateLikeModelParent = false;
    /// When set, each snapshot shows this renderer's pose at that moment (baked into the
    /// ghost's mesh) instead of a still copy of mesh.
    const engine::SkinnedMeshRenderer* pose = nullptr;
  };

  /// Creates the container "_LegacyGhosting:<effect name>" under the effect object's parent,
  /// with count inactive ghosts "_SnappedGhost", each holding a child "_mesh:<toCopy name>" at
  /// toCopy's local placement that shows a copy of the mesh with a copy of the material.
  void Build(engine::GameObject& effectObject, const Setup& setup);
  /// Puts a ghost on display at the effect object's world placement, stamped currentTime
  /// (showing the pose of Setup::pose as it stands now, when set).
  /// When all ghosts are already shown the oldest is recycled and every ghost on display is
  /// re-stamped evenly over lifeTime, so the string fades uniformly along its length.
  void Snap(const engine::Transform& effect, float currentTime, float lifeTime);
  /// Parks every ghost older than lifeTime (an age equal to lifeTime stays).
  void RetireOlderThan(float now, float lifeTime);
  /// Destroys the container with every ghost (nothing when it is already gone).
  void Destroy();

  /// The ghost's normalised age in 0..1 (0 when lifeTime is 0).
  static float NormalisedAge(const GhostInfo& ghost, float now, float lifeTime);
  /// The life a trail's ghosts get: with reduced motion, kReducedMotionLife of the trail's own,
  /// so the string behind the character is that much shorter.
  static float LifeFor(float lifeTime);
  static constexpr float kReducedMotionLife = 0.4f;

  engine::GameObject* LGObject() const { return container_.Get(); }
  /// Ghosts on display, oldest first.
  const std::vector<GhostInfo>& ghosts() const { return ghosts_; }
  /// Ghosts parked, next to be shown first.
  const std::vector<GhostInfo>& ghostPool() const { return pool_; }
  /// The latest snapshot while it is on display, else null.
  const GhostInfo* lastGhost() const { return ghosts_.empty() ? nullptr : &ghosts_.back(); }

 private:
  engine::Ref<engine::GameObject> container_;
  engine::Ref<engine::SkinnedMeshRenderer> pose_;
  std::size_t count_ = 0;
  std::vector<GhostInfo> ghosts_;
  // Used as a queue: taken from the front, returned to the back. At most a few dozen
  // records, so the shifting costs less than a node-based queue's allocations.
  std::vector<GhostInfo> pool_;
};
