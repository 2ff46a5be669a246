// PhysicsWorld: the engine system that detects when trigger colliders start touching other
// colliders, over a collision-only Bullet world, and answers ray and sphere queries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

/// Add one to the engine before content is loaded (`engine.AddSystem(std::make_unique<PhysicsWorld>())`);
/// colliders enabled while no world exists never join it.
///
/// Each physics step, after every component's OnPhysicsStep, the world copies moved transforms
/// into the collision world, finds the pairs that touch, and calls OnTriggerEntered on every
/// live component of both objects for each pair that touches now, did not touch at the
/// previous step, and has at least one trigger. All such pairs are gathered before the first
/// call, so callbacks may destroy or disable objects freely.
///
/// A collider starts as static and is never paired with other static colliders; its pose at the
/// first synchronisation after it joined is its starting pose, and the first change after that
/// makes it a moving collider for good, also when it leaves and joins again (a pooled bullet).
/// Level pieces can therefore be cloned and then placed in the same frame and still count as
/// static. Two colliders that never moved are never reported, however they overlap.
class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The overlap pass of one physics step: synchronise, detect, then dispatch begin-touches.
  /// Must not be called from inside a trigger callback.
  void OnPhysicsStep(Scene& scene) override;

  /// On (the default): every query first copies moved transforms into the collision world.
  /// Off: transforms are copied only before each step's overlap pass and by SyncTransforms, so
  /// a query made after moving an object sees where it stood at the last synchronisation.
  void SetAutoSyncTransforms(bool autoSync) { autoSync_ = autoSync; }
  bool AutoSyncTransforms() const { return autoSync_; }
  /// Copies every moved transform (and newly joined collider) into the collision world now.
  void SyncTransforms();

  /// The nearest collider whose surface the ray crosses within maxDistance; false when none,
  /// when direction is zero or when maxDistance is not positive. A ray that starts inside a
  /// collider does not hit that collider. An infinite maxDistance is cut to 1e6.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers = true);
  /// Replaces out's contents with every collider (triggers included) that touches the sphere,
  /// each once. A negative radius finds nothing.
  void OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out);

  /// Runs steps overlap passes that report nothing, to settle the broadphase after a level
  /// with many colliders was loaded (the first pass after that is otherwise slow). Contacts
  /// present during warm-up are still reported by the next real step.
  void Prewarm(int steps);

  /// Colliders currently registered (static and moving).
  std::size_t ColliderCount() const;
  /// Registered colliders that became moving.
  std::size_t MovingColliderCount() const;

 private:
  friend class Collider;
  struct Body;
  struct Slot;
  struct Impl;

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Sync();
  void Detect();
  void Dispatch();

  std::unique_ptr<Impl> impl_;
  bool autoSync_ = true;
  bool dispatching_ = false;
};

}  // namespace engine
