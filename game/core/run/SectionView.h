// What the player still has of a section: whether the camera sees any of it and whether the
// runner stands on it, the two things that must be false when a completed section is removed.
#pragma once

#include "engine/math/Vec3.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class SectionView {
 public:
  /// True when the box of any active renderer under root lies at least partly in camera's view.
  static bool InView(const engine::GameObject& root, const engine::Camera& camera);
  /// True when position lies over the ground of root: inside the boxes of its renderers seen from
  /// above (along x and z), with a margin of `margin` around each.
  static bool UnderFoot(const engine::GameObject& root, engine::Vec3 position, float margin = 0.3f);
};
