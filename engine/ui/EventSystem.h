// EventSystem: the user interface's hit test, which finds the elements under a screen point,
// topmost first, across every canvas of the playing scene; and the routing of presses,
// releases and clicks (mouse and touches alike) to the topmost interactive element.
#pragma once

#include <cstdint>
#include <functional>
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
  /// Replaces out with every active, enabled graphic whose raycastTarget is set, whose
  /// canvas groups block raycasts and whose rectangle contains screenPoint (pixels, origin
  /// bottom left), topmost first: root canvases by descending sortingOrder, equal orders by
  /// hierarchy order (the later canvas on top), and inside a canvas later elements in
  /// hierarchy order (children after their parent, later siblings after earlier ones) on
  /// top. Elements under an inactive object or a disabled canvas are left out. Looks in the
  /// active scene; nothing without one.
  static void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out);
  /// The same in a given scene.
  static void RaycastAll(const Scene& scene, Vec2 screenPoint, std::vector<RaycastResult>& out);

  /// A pointer (the mouse is one of the synthesised touches) went down at a screen point:
  /// the topmost hit is found and the press goes to the nearest object at or above it that
  /// handles presses; clicks later go to the nearest click handler there. Returns the object
  /// that took the press, or null. A press refused by a gate (IPressGate) at or above the hit
  /// goes to nothing, and so does its release.
  static GameObject* PointerDown(std::int64_t pointerId, Vec2 screenPoint);
  /// The pointer moved (kept for what took the press).
  static void PointerMove(std::int64_t pointerId, Vec2 screenPoint);
  /// The pointer went up: up to what took the press, and a click when the topmost element
  /// under the release leads to the same click handler as the press did.
  static void PointerUp(std::int64_t pointerId, Vec2 screenPoint);
  /// The system took the pointer away: up without a click.
  static void PointerCancel(std::int64_t pointerId);
  /// Forgets every pressed pointer (a new scene).
  static void Reset();

  /// A press and release at the centre of gameObject's rectangle through the same routing
  /// as a finger. False (nothing sent) when the object is not shown: inactive, outside the
  /// screen, or covered there by another element.
  static bool Tap(GameObject& gameObject);
  /// Called with the object of every tap that Tap sends, before it is sent (a recorder's way
  /// in); empty to stop. Kept over Reset.
  static void SetTapObserver(std::function<void(GameObject&)> observer);
  /// False while a gate at or above gameObject refuses presses.
  static bool TakesPresses(const GameObject& gameObject);
  /// Whether Tap would reach gameObject now (shown, on the screen, not covered), sending nothing.
  static bool Tappable(const GameObject& gameObject);
};

}  // namespace engine
