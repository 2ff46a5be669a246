// Rotation smoothing for followers and turning characters: a critically damped spring applied
// to quaternions, stepping toward the nearer of a target's two equivalent forms.
#pragma once

#include "engine/math/Quat.h"

namespace TAMRIK::PellorToolkit {

class MathUtils {
 public:
  /// One smoothing step from rot toward target, taking about `time` seconds to settle.
  /// deriv is the rotation's rate of change: read and written, kept by the caller between
  /// steps and started at all zeros (a value-initialised Quat), not at Identity. A deltaTime
  /// of zero returns rot and leaves deriv as it was. The result is unit length.
  static engine::Quat SmoothDamp(engine::Quat rot, engine::Quat target, engine::Quat& deriv, float time,
                                 float deltaTime);
  /// The same step over the engine's time step of the calling context (the physics step time
  /// inside a physics step).
  static engine::Quat SmoothDamp(engine::Quat rot, engine::Quat target, engine::Quat& deriv, float time);
};

}  // namespace TAMRIK::PellorToolkit
