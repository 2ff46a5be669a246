// Game clocks: scaled and unscaled time, frame and physics step times, time scale and frame count.
// The engine's frame loop advances them; everything else only reads them. They live in the
// current engine context.
#pragma once

#include <cstdint>

#include "engine/core/EngineContext.h"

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
  static float time() { return static_cast<float>(S().time); }
  /// Scaled seconds of the current frame; inside a physics step it is the physics step time.
  static float DeltaTime() { return S().inPhysicsStep ? FixedDeltaTime() : S().deltaTime; }
  /// Real (unscaled) time since the start of the game at the start of the current frame.
  static float UnscaledTime() { return static_cast<float>(S().unscaledTime); }
  static float UnscaledDeltaTime() { return S().unscaledDeltaTime; }
  /// The fixed physics step: 0.02 s unless changed.
  static float FixedDeltaTime() { return S().fixedDeltaTime; }
  /// Scaled time of the current (or last) physics step.
  static float FixedTime() { return static_cast<float>(S().fixedTime); }
  static float TimeScale() { return S().timeScale; }
  /// Negative scales are clamped to 0.
  static void SetTimeScale(float scale) { S().timeScale = scale < 0 ? 0 : scale; }
  static std::int64_t FrameCount() { return S().frameCount; }
  static bool InPhysicsStep() { return S().inPhysicsStep; }
  /// Upper bound of one frame's scaled delta, which bounds the physics steps of one frame.
  static float MaximumDeltaTime() { return S().maximumDeltaTime; }

  using State = TimeState;
  static State& Mutable() { return S(); }
  /// Back to a fresh game's clocks (tests and new engine instances).
  static void Reset() { S() = State{}; }

 private:
  static State& S() { return EngineContext::Current().Get<State>(); }
};

}  // namespace engine
