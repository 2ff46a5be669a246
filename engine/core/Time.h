// Game clocks: scaled and unscaled time, frame and physics step times, time scale and frame count.
// The engine's frame loop advances them; everything else only reads them.
#pragma once

#include <cstdint>

namespace engine {

/// The clock state the frame loop writes. Double precision keeps long sessions exact.
struct TimeState {
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  std::int64_t frameCount = 0;
  /// Physics steps run so far; the current one's number inside a step.
  std::int64_t physicsStepCount = 0;
  bool inPhysicsStep = false;
};

class Time {
 public:
  /// Scaled game time at the start of the current frame, in seconds. Stands still at scale 0.
  static float time() { return static_cast<float>(state_.time); }
  /// Scaled seconds of the current frame; inside a physics step it is the physics step time.
  static float DeltaTime() { return state_.inPhysicsStep ? FixedDeltaTime() : state_.deltaTime; }
  /// Real (unscaled) time since the start of the game at the start of the current frame.
  static float UnscaledTime() { return static_cast<float>(state_.unscaledTime); }
  static float UnscaledDeltaTime() { return state_.unscaledDeltaTime; }
  /// The fixed physics step: 0.02 s unless changed.
  static float FixedDeltaTime() { return state_.fixedDeltaTime; }
  /// Scaled time of the current (or last) physics step.
  static float FixedTime() { return static_cast<float>(state_.fixedTime); }
  static float TimeScale() { return state_.timeScale; }
  /// Negative scales are clamped to 0.
  static void SetTimeScale(float scale) { state_.timeScale = scale < 0 ? 0 : scale; }
  static std::int64_t FrameCount() { return state_.frameCount; }
  static bool InPhysicsStep() { return state_.inPhysicsStep; }
  /// Upper bound of one frame's scaled delta, which bounds the physics steps of one frame.
  static float MaximumDeltaTime() { return state_.maximumDeltaTime; }

  using State = TimeState;
  static State& Mutable() { return state_; }
  /// Back to a fresh game's clocks (tests and new engine instances).
  static void Reset() { state_ = State{}; }

 private:
  static inline State state_{};
};

}  // namespace engine
