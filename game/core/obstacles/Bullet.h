// An enemy's bullet: taken from the pools, it flies a fixed distance along its facing in a
// fixed time (slowed by the shared ratio unless told otherwise) and goes back to its pool.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "game/core/def/CoreBehaviour.h"
#include "toolkit/pooling/PooledObjectListener.h"

namespace engine {
class Renderer;
class TrailRenderer;
}  // namespace engine

class ObstacleController;

class Bullet : public CoreBehaviour, public TAMRIK::PellorToolkit::PooledObjectListener {
 public:
  engine::Ref<engine::TrailRenderer> trail;
  engine::Ref<engine::Renderer> renderer;

  float _moveDuration = 0;
  /// Start and end of the flight, in world space.
  engine::Vec3 origin{0, 0, 0};
  engine::Vec3 dest{0, 0, 0};
  /// Kept from the first throw that gave one; a bullet without one does not fly.
  engine::Ref<ObstacleController> _obstacleController;
  /// The flight runs at ratio 1.
  bool _ignoreFreeze = false;
  /// Flight clock.
  float currentTimeMove = 0;

  template <class V>
  void Fields(V& v) {
    v("trail", trail);
    v("renderer", renderer);
  }

  /// The bullet flies only while set.
  bool Started() const { return started_; }

  /// Starts a flight from where the bullet stands, maxDist along its forward axis, reached
  /// after moveDuration seconds. A bullet that already has a live controller keeps it.
  void ThrowAtSpeed(float moveDuration, float maxDist, bool ignoreFreeze, ObstacleController* obstacleController);

  /// Where the flight stands once its clock reads `clock` (the range's end from its duration on).
  engine::Vec3 PositionAt(float clock) const;

  /// Parked in the pool: the flight ends.
  void OnRelease() override;
  /// Handed out again: the trail forgets the previous flight.
  void OnReset() override;

 protected:
  void OnPhysicsStep() override;

 private:
  bool started_ = false;
};
