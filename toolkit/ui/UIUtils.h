// UIUtils: helpers between the user interface and the rest of the game: placing an element
// over a point of the 3D world, and whether a screen position should keep a touch from the game.
#pragma once

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace TAMRIK::PellorToolkit {

class UIUtils {
 public:
  /// Moves uiObjectToAlign so that its pivot lies over the world point as the main camera
  /// sees it. A point behind the camera (or no camera, or no element) leaves it where it is.
  static void AlignToWorldPosition(engine::Vec3 targetWorldPosition, engine::RectTransform* uiObjectToAlign);
  /// The same with the world position of worldObject.
  static void AlignToWorldObject(const engine::Transform& worldObject, engine::RectTransform* uiObjectToAlign);

  /// True when any element under inputPos (screen pixels, origin bottom left) carries a
  /// button or a UIInputBlocker. Every hit counts, not only the topmost, so a label over a
  /// button still blocks. Main thread only.
  static bool IsInputBlocked(engine::Vec2 inputPos);
  /// The same with z ignored.
  static bool IsInputBlocked(engine::Vec3 inputPos);
};

}  // namespace TAMRIK::PellorToolkit
