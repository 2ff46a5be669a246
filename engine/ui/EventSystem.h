// EventSystem: the user interface's hit test, which finds the elements under a screen point,
// topmost first, across every canvas of the playing scene.
#pragma once

#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Scene;

/// One element under the point. The pointers stay valid until the scene next changes.
struct RaycastResult {
  Graphic* graphic = nullptr;
  GameObject* gameObject = nullptr;
  /// The root canvas the element belongs to.
  Canvas* canvas = nullptr;
  int sortingOrder = 0;
  /// Drawing order inside its canvas: higher is drawn later, on top.
  int depth = 0;
};

class EventSystem {
 public:
  /// Replaces out with every active, enabled graphic whose raycastTarget is set and whose
  /// rectangle contains screenPoint (pixels, origin bottom left), topmost first: root canvases
  /// by descending sortingOrder, equal orders by hierarchy order (the later canvas on top),
  /// and inside a canvas later elements in hierarchy order (children after their parent,
  /// later siblings after earlier ones) on top. Elements under an inactive object or a
  /// disabled canvas are left out. Looks in the active scene; nothing without one.
  static void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out);
  /// The same in a given scene.
  static void RaycastAll(const Scene& scene, Vec2 screenPoint, std::vector<RaycastResult>& out);
};

}  // namespace engine
