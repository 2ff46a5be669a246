// RectTransform: the screen-space rectangle of a user-interface element, placed by its pivot
// relative to the centre of its parent's rectangle (the screen, for a root canvas).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Rect.h"

namespace engine {

class Transform;

/// Sizes and positions are in screen pixels; the element's own Transform does not move it.
/// Anchors are fixed at the parent's centre and scale is not applied.
class RectTransform : public Component {
 public:
  /// From the centre of the parent rectangle to this rectangle's pivot.
  Vec2 anchoredPosition{0, 0};
  /// Width and height.
  Vec2 sizeDelta{100, 100};
  /// The point of the rectangle that anchoredPosition places: (0, 0) bottom left, (1, 1) top right.
  Vec2 pivot{0.5f, 0.5f};

  template <class V>
  void Fields(V& v) {
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    v("pivot", pivot);
  }

  /// This rectangle placed inside a parent rectangle.
  Rect RectIn(const Rect& parent) const;
  /// This rectangle on the screen: a root canvas covers the whole screen whatever its fields;
  /// any other element sits in the rectangle of its nearest ancestor with a RectTransform, or
  /// in the screen when there is none.
  Rect GetScreenRect() const;
  /// The rectangle that children of transform are placed in.
  static Rect ParentRectOf(const Transform& transform);
  /// (0, 0) to Screen's size.
  static Rect FullScreen();
};

}  // namespace engine
