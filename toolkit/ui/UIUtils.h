// UIUtils: helpers between the user interface and the rest of the game; for now, whether a
// screen position lies on an element that should keep the touch from the game.
#pragma once

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace TAMRIK::PellorToolkit {

class UIUtils {
 public:
  /// True when any element under inputPos (screen pixels, origin bottom left) carries a
  /// button or a UIInputBlocker. Every hit counts, not only the topmost, so a label over a
  /// button still blocks. Main thread only.
  static bool IsInputBlocked(engine::Vec2 inputPos);
  /// The same with z ignored.
  static bool IsInputBlocked(engine::Vec3 inputPos);
};

}  // namespace TAMRIK::PellorToolkit
