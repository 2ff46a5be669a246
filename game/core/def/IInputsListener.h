// The receiver of the player's touches: down, move, up and cancel, with positions in screen
// pixels (z = 0). The touch input hands them to whatever the run's current state offers.
#pragma once

#include "engine/math/Vec3.h"

class IInputsListener {
 public:
  virtual ~IInputsListener() = default;
  virtual void InputDown(engine::Vec3 screenPosition) = 0;
  virtual void InputMove(engine::Vec3 screenPosition) = 0;
  virtual void InputUp() = 0;
  virtual void InputCancel() = 0;
};
