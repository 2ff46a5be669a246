// The time ratio shared by the whole program: 1 is normal speed, below 1 slows every obstacle;
// beside it an energy reserve (0..1) that slowing drains. Obstacles, effects and screens read
// and follow them here without knowing the controller. The game writes them from the obstacle
// controller's touch handling alone; tests and benchmarks set them directly.
#pragma once

#include "engine/events/Signal.h"

class TimeRatio {
 public:
  /// Raised at every change of the ratio with normalRatio = (ratio == 1 exactly).
  static inline engine::Signal<bool> RatioChanged;
  /// Raised at every change of the energy, with the new energy.
  static inline engine::Signal<float> RatioEnergyChanged;

  static float currentRatio() { return currentRatio_; }
  static float currentEnergy() { return currentEnergy_; }
  static bool isNormalRatio() { return currentRatio_ == 1.0f; }

  /// Stores a new ratio; an equal value changes nothing and raises nothing.
  static void SetCurrentRatio(float ratio) {
    if (ratio == currentRatio_) return;
    currentRatio_ = ratio;
    RatioChanged.Invoke(currentRatio_ == 1.0f);
  }
  /// Stores a new energy; an equal value changes nothing and raises nothing.
  static void SetCurrentEnergy(float energy) {
    if (energy == currentEnergy_) return;
    currentEnergy_ = energy;
    RatioEnergyChanged.Invoke(currentEnergy_);
  }

 private:
  static inline float currentRatio_ = 1.0f;
  static inline float currentEnergy_ = 1.0f;
};
