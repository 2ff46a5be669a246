// Scenes shared by the obstacle tests and the platforms benchmark: access to the shared ratio
// for tests, stepping by physics steps, and a track of moving platforms in five lanes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/obstacles/MovingPlatforme.h"
#include "game/core/obstacles/TimeRatio.h"

namespace obstaclescenes {

/// Sets the run's ratio for a test (the test's engine context drops it after).
class RatioScope {
 public:
  explicit RatioScope(float ratio = 1) { TimeRatio::SetCurrentRatio(ratio); }
  RatioScope(const RatioScope&) = delete;
  RatioScope& operator=(const RatioScope&) = delete;
};

/// Runs frames of exactly one physics step (0.02 s) each, steps times.
inline void RunSteps(engine::Engine& engine, int steps) {
  const float dt = engine::Time::FixedDeltaTime();
  for (int i = 0; i < steps; ++i) engine.Step(dt);
}

/// Frames of one physics step for `seconds` of game time (rounded to whole steps).
inline void RunSeconds(engine::Engine& engine, float seconds) {
  RunSteps(engine, static_cast<int>(seconds / engine::Time::FixedDeltaTime() + 0.5f));
}

/// Moves its object along +z by `speed` world units a second every physics step, like the
/// runner carrying its sensors down the track.
class TrackRunner : public engine::Component {
 public:
  float speed = 12.5f;
  float trackLength = 0;

 protected:
  void OnPhysicsStep() override {
    engine::Vec3 p = transform().position();
    p.z += speed * engine::Time::DeltaTime();
    if (trackLength > 0 && p.z > trackLength) p.z = 0;
    transform().SetPosition(p);
  }
};

/// count box platforms, five lanes abreast and 4 units apart along the track, each sliding
/// back and forth across its lane and every second one also turning back and forth; lanes and
/// rows are far enough apart that platforms never touch each other. Plus a trigger sensor
/// that runs down the middle lane. The platforms are started directly (no controller).
struct PlatformTrack {
  static constexpr int kLanes = 5;
  static constexpr float kLaneWidth = 4;
  static constexpr float kRowSpacing = 4;

  std::vector<MovingPlatforme*> platforms;
  engine::BoxCollider* sensor = nullptr;
  float length = 0;

  PlatformTrack(engine::Scene& scene, int count) {
    platforms.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const int lane = i % kLanes;
      const int row = i / kLanes;
      engine::GameObject& go = scene.CreateGameObject("platform");
      go.transform().SetPosition({(static_cast<float>(lane) - 2) * kLaneWidth - 1, 0, row * kRowSpacing});
      auto& box = go.AddComponent<engine::BoxCollider>();
      box.size = {1, 0.5f, 1};
      auto& platform = go.AddComponent<MovingPlatforme>();
      platform.moveDelta = {2, 0, 0};
      platform.moveDuration = 1.0f + 0.1f * static_cast<float>(i % 7);
      if (i % 2 == 1) {
        platform.moveRotationDuration = 1.5f;
        platform.rotationDelta = {0, 90, 0};
      }
      platforms.push_back(&platform);
    }
    length = static_cast<float>((count + kLanes - 1) / kLanes) * kRowSpacing;
    engine::GameObject& runner = scene.CreateGameObject("runner");
    runner.transform().SetPosition({0, 0.5f, -1});
    sensor = &runner.AddComponent<engine::BoxCollider>();
    sensor->isTrigger = true;
    sensor->size = {0.5f, 1, 0.5f};
    runner.AddComponent<TrackRunner>().trackLength = length;
  }

  void StartAll() {
    for (MovingPlatforme* p : platforms) p->Activate(true);
  }
};

}  // namespace obstaclescenes
