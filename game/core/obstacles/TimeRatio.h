// The time ratio shared by the whole run: 1 is normal speed, below 1 slows every obstacle;
// beside it an energy reserve (0..1) that slowing drains. Obstacles, effects and screens read
// and follow them here without knowing the controller. The game writes them from the obstacle
// controller's touch handling alone; tests and benchmarks set them directly.
#pragma once

#include "engine/events/Signal.h"

/// The ratio and energy of the current engine context (a fresh context starts at normal speed).
struct TimeRatioState {
  engine::Signal<bool> ratioChanged;
  engine::Signal<float> energyChanged;
  float ratio = 1.0f;
  float energy = 1.0f;
};

class TimeRatio {
 public:
  /// Raised at every change of the ratio with normalRatio = (ratio == 1 exactly).
  static constexpr engine::ContextSignal<&TimeRatioState::ratioChanged> RatioChanged{};
  /// Raised at every change of the energy, with the new energy.
  static constexpr engine::ContextSignal<&TimeRatioState::energyChanged> RatioEnergyChanged{};

  static float currentRatio() { return S().ratio; }
  static float currentEnergy() { return S().energy; }
  static bool isNormalRatio() { return S().ratio == 1.0f; }

  /// Stores a new ratio; an equal value changes nothing and raises nothing.
  static void SetCurrentRatio(float ratio) {
    if (ratio == S().ratio) return;
    S().ratio = ratio;
    RatioChanged.Invoke(ratio == 1.0f);
  }
  /// Stores a new energy; an equal value changes nothing and raises nothing.
  static void SetCurrentEnergy(float energy) {
    if (energy == S().energy) return;
    S().energy = energy;
    RatioEnergyChanged.Invoke(energy);
  }

 private:
  static TimeRatioState& S() { return engine::EngineContext::Current().Get<TimeRatioState>(); }
};
