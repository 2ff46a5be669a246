// What the built-in player and the level checker see of the runner and the obstacles: the
// runner's frame and body (its obstacle sensor's box) and an obstacle collider's volume as an
// oriented box in that frame.
#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/physics/Aabb.h"
#include "game/autoplay/HoldPlanner.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class Player;

/// The runner's corridor and half its depth along the path, from its obstacle sensor's box
/// (defaults when it has none).
struct RunnerBody {
  RunnerCorridor corridor;
  float halfDepth = 0.3f;
};

RunnerFrame FrameOf(const engine::Transform& t);
RunnerBody BodyOf(const Player& player, const RunnerFrame& frame);
/// The collider's volume in its object's space, unscaled, as a box.
engine::Aabb LocalBox(const engine::Collider& collider);
/// That volume under the world matrix given, as an oriented box in the runner's frame.
FrameBox BoxOf(const engine::Aabb& local, const engine::Matrix4x4& world, const RunnerFrame& frame);

/// The first T on t's object or an ancestor's, or null.
template <class T, class Tr>
T* InSelfOrParents(const Tr& t) {
  for (const Tr* p = &t; p; p = p->parent())
    if (T* c = p->gameObject().template GetComponent<T>()) return c;
  return nullptr;
}
