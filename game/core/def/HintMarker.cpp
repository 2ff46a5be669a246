// When a section's hint marker applies: the runner on its stretch, the ratio and the watched
// obstacle as the marker asks.
#include "game/core/def/HintMarker.h"

#include <cmath>

#include "engine/core/Transform.h"

bool HintMarker::Applies(engine::Vec3 runnerWorld, bool timeSlowed) const {
  const engine::Transform& self = transform();
  // The section's own space: its z runs along the path, its x across it.
  const engine::Transform* space = self.parent() ? self.parent() : &self;
  const float start = space->InverseTransformPoint(self.position()).z;
  const float at = space->InverseTransformPoint(runnerWorld).z;
  if (at < start || at > start + length) return false;
  if (slowed == SLOWED_NO && timeSlowed) return false;
  if (slowed == SLOWED_YES && !timeSlowed) return false;
  if (watched == WATCHED_ANY) return true;
  const engine::GameObject* obstacle = watch.Get();
  if (!obstacle) return false;
  const float across = std::fabs(space->InverseTransformPoint(obstacle->transform().position()).x);
  return watched == WATCHED_BLOCKING ? across < pathHalfWidth : across >= pathHalfWidth;
}
