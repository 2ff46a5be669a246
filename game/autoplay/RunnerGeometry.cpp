// The runner's frame and body, and obstacle volumes in that frame.
#include "game/autoplay/RunnerGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/runner/Player.h"
#include "game/core/runner/RunnerSensors.h"

// Measures colliders in the runner's own axes, so that callers can compare positions along and
// across the path. A frame from FrameOf is the input to both BodyOf and BoxOf. LocalBox leaves out
// the object's placement, which BoxOf takes as a separate matrix, so one local box can be
// evaluated under several placements.
RunnerFrame FrameOf(const engine::Transform& t) { return {t.position(), t.right(), t.up(), t.forward()}; }

RunnerBody BodyOf(const Player& player, const RunnerFrame& frame) {
  RunnerBody body;
  const ObstacleHandler* handler = player.obstacleHandler.Get();
  const engine::Collider* sensor = handler ? handler->GetComponent<engine::Collider>() : nullptr;
  if (!sensor) return body;
  const engine::Transform& st = sensor->transform();
  const engine::Aabb box = sensor->ScaledShape().Bounds(st.TransformPoint(sensor->center), st.rotation());
  const engine::Vec3 lo = frame.Point(box.min);
  const engine::Vec3 hi = frame.Point(box.max);
  // The corridor is symmetric, so the farther side decides: x from -0.3 to 0.5 gives a half width
  // of 0.5. Conversion to the frame can swap the corners' order, hence the min and max for the
  // height.
  body.corridor.halfWidth = std::max(std::fabs(lo.x), std::fabs(hi.x));
  body.corridor.bottom = std::min(lo.y, hi.y);
  body.corridor.top = std::max(lo.y, hi.y);
  body.halfDepth = std::max(std::fabs(lo.z), std::fabs(hi.z));
  return body;
}

engine::Aabb LocalBox(const engine::Collider& collider) {
  return collider.LocalShape().Bounds(collider.center, engine::Quat::Identity());
}

FrameBox BoxOf(const engine::Aabb& local, const engine::Matrix4x4& world, const RunnerFrame& frame) {
  const engine::Vec3 half = local.Size() * 0.5f;
  FrameBox box;
  box.center = frame.Point(world.MultiplyPoint3x4(local.Center()));
  const engine::Vec3 units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const float halves[3] = {half.x, half.y, half.z};
  for (int i = 0; i < 3; ++i) {
    const engine::Vec3 a = frame.Direction(world.MultiplyVector(units[i]));
    const float length = a.Magnitude();
    // An axis scaled to zero has no direction to normalize; the unit axis stands in and its half
    // extent becomes 0.
    box.axis[i] = length > 0 ? a * (1.0f / length) : units[i];
    box.halfExtents[i] = halves[i] * length;
  }
  return box;
}
