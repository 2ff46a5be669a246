// The obstacle controller and the time ratio shared by the whole program: 1 is normal speed,
// below 1 slows every obstacle; beside it an energy reserve (0..1) that slowing drains. The
// values and their change events are static, so obstacles, effects and screens read and
// follow them without holding a controller; only the controller writes them.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/Signal.h"
#include "game/core/IInputsListener.h"

class ObstacleController : public engine::Component, public IInputsListener {
 public:
  using RatioChangedDelegate = engine::Signal<bool>;
  using RatioEnergyChangedDelegate = engine::Signal<float>;

  /// Raised at every change of the ratio with normalRatio = (ratio == 1 exactly).
  static inline RatioChangedDelegate RatioChanged;
  /// Raised at every change of the energy, with the new energy.
  static inline RatioEnergyChangedDelegate RatioEnergyChanged;

  static float currentRatio() { return _currentRatio; }
  static float currentEnergy() { return _currentEnergy; }
  static bool isNormalRatio() { return _currentRatio == 1.0f; }

  // Touches while the run is started; the slowing control itself comes with the obstacle
  // behaviour, until then touches change nothing.
  void InputDown(engine::Vec3) override {}
  void InputMove(engine::Vec3) override {}
  void InputUp() override {}
  void InputCancel() override {}

 protected:
  /// Stores a new ratio; an equal value changes nothing and raises nothing.
  static void SetCurrentRatio(float ratio) {
    if (ratio == _currentRatio) return;
    _currentRatio = ratio;
    RatioChanged.Invoke(_currentRatio == 1.0f);
  }
  /// Stores a new energy; an equal value changes nothing and raises nothing.
  static void SetCurrentEnergy(float energy) {
    if (energy == _currentEnergy) return;
    _currentEnergy = energy;
    RatioEnergyChanged.Invoke(_currentEnergy);
  }

 private:
  static inline float _currentRatio = 1.0f;
  static inline float _currentEnergy = 1.0f;
};
