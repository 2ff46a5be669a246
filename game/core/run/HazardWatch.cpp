// Finding the obstacles ahead of the runner within warning distance, every frame of a run.
#include "game/core/run/HazardWatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/run/CoreController.h"
#include "game/core/runner/Player.h"

bool HazardWatch::Measure(const engine::Aabb& box, engine::Vec3 position, engine::Vec3 forward, engine::Vec3 right,
                          float warningDistance, float sideReach, float& ahead, float& side) {
  // The box's extent along each of the runner's two ground axes, from its eight corners.
  float nearA = INFINITY, farA = -INFINITY, minS = INFINITY, maxS = -INFINITY;
  for (int i = 0; i < 8; ++i) {
    const engine::Vec3 corner{i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                              i & 4 ? box.max.z : box.min.z};
    const engine::Vec3 d = corner - position;
    const float a = engine::Vec3::Dot(d, forward);
    const float s = engine::Vec3::Dot(d, right);
    nearA = std::min(nearA, a);
    farA = std::max(farA, a);
    minS = std::min(minS, s);
    maxS = std::max(maxS, s);
  }
  // Behind the runner, or past the warning distance: not a warning.
  if (farA < 0 || nearA > warningDistance) return false;
  // The nearest point of the box across the line: 0 when the box spans it.
  const float across = minS > 0 ? minS : maxS < 0 ? maxS : 0;
  if (std::fabs(across) > sideReach) return false;
  ahead = std::max(0.0f, nearA);
  side = sideReach > 0 ? std::clamp(across / sideReach, -1.0f, 1.0f) : 0;
  // A box spanning the line but mostly on one side still sounds from that side.
  if (across == 0) side = std::clamp((minS + maxS) * 0.5f / std::max(sideReach, 1e-3f), -1.0f, 1.0f);
  return true;
}

void HazardWatch::OnFrame() {
  CoreController* c = core.Get();
  Player* player = c ? c->CurrentPlayer() : nullptr;
  const bool running = c && player && c->GameStateMachine.CurrentState() == c->GS_STARTED;
  if (!running) {
    inWarning_.clear();
    previous_.clear();
    return;
  }
  engine::Scene& scene = gameObject().scene();
  if (!foundValid_ || foundVersion_ != scene.ComponentsVersion()) {
    obstacles_.clear();
    scene.FindComponents(obstacles_);
    foundVersion_ = scene.ComponentsVersion();
    foundValid_ = true;
  }
  const engine::Transform& runner = player->transform();
  engine::Vec3 forward = runner.forward(), right = runner.right();
  forward.y = right.y = 0;
  forward = forward.Normalized();
  right = right.Normalized();
  std::vector<const Obstacle*> now;
  inWarning_.clear();
  for (Obstacle* obstacle : obstacles_) {
    if (!obstacle->gameObject().activeInHierarchy()) continue;
    const engine::Collider* collider = obstacle->GetComponent<engine::Collider>();
    if (!collider || !collider->enabled()) continue;
    Hazard hazard;
    hazard.box = collider->attachedBounds();
    if (!Measure(hazard.box, runner.position(), forward, right, warningDistance, sideReach, hazard.ahead, hazard.side))
      continue;
    hazard.obstacle = obstacle;
    inWarning_.push_back(hazard);
    now.push_back(obstacle);
  }
  for (const Hazard& hazard : inWarning_)
    if (std::find(previous_.begin(), previous_.end(), hazard.obstacle.Get()) == previous_.end())
      HazardEntered.Invoke(hazard);
  previous_ = std::move(now);
}
