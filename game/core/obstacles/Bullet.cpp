// Bullet flight per physics step and its return to the pool at the end of its range.
#include "game/core/obstacles/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/obstacles/MovingPlatforme.h"
#include "game/core/obstacles/ObstacleController.h"
#include "game/core/obstacles/TimeRatio.h"
#include "toolkit/pooling/PoolsManager.h"

using TAMRIK::PellorToolkit::Pooling::PoolsManager;

void Bullet::ThrowAtSpeed(float moveDuration, float maxDist, bool ignoreFreeze,
                          ObstacleController* obstacleController) {
  currentTimeMove = 0;
  started_ = true;
  if (!_obstacleController) _obstacleController = obstacleController;
  _moveDuration = moveDuration;
  _ignoreFreeze = ignoreFreeze;
  origin = transform().position();
  dest = origin + transform().forward() * maxDist;
}

engine::Vec3 Bullet::PositionAt(float clock) const {
  // A flight of no duration ends at its range at once (rather than at a division by zero).
  return origin + (dest - origin) * MovingPlatforme::PassFraction(clock, _moveDuration);
}

void Bullet::OnRelease() { started_ = false; }

void Bullet::OnReset() {
  if (engine::TrailRenderer* t = trail.Get()) t->Clear();
}

void Bullet::OnPhysicsStep() {
  if (!started_ || !_obstacleController) return;
  const float r = _ignoreFreeze ? 1.0f : TimeRatio::currentRatio();
  currentTimeMove += r * engine::Time::DeltaTime();
  transform().SetPosition(PositionAt(currentTimeMove));
  if (currentTimeMove >= _moveDuration) PoolsManager::ReleaseObject(gameObject());
}
