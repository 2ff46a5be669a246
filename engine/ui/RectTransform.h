// RectTransform: the screen-space rectangle of a user-interface element, placed by anchors in
// its parent's rectangle (the screen or its safe area, for a root canvas), a pivot, a position
// and a size.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;
class Transform;

/// Positions and sizes are in layout units, which the root canvas's scaler turns into screen
/// pixels (one unit is one pixel without a scaler). The element's own Transform does not
/// move it and scale is not applied.
class RectTransform : public Component {
 public:
  /// The anchors, as fractions of the parent rectangle: equal anchors pin a point, apart they
  /// stretch the element with the parent.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// From the anchor reference point (the anchors' box at the pivot fraction) to this
  /// rectangle's pivot.
  Vec2 anchoredPosition{0, 0};
  /// Size added to the anchors' box (the whole size when the anchors meet).
  Vec2 sizeDelta{100, 100};
  /// The point of the rectangle that anchoredPosition places: (0, 0) bottom left, (1, 1) top right.
  Vec2 pivot{0.5f, 0.5f};
  /// Placed in the whole screen instead of its parent's rectangle: a backdrop (a popup's dim,
  /// a tint) that reaches under the notch and the rounded corners its canvas keeps clear of.
  bool fullScreen = false;

  template <class V>
  void Fields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    v("pivot", pivot);
    v("fullScreen", fullScreen);
  }

  /// This rectangle placed inside a parent rectangle, with scale screen pixels per unit.
  Rect RectIn(const Rect& parent, float scale = 1) const;
  /// This rectangle on the screen: a root canvas covers the whole screen whatever its fields;
  /// any other element sits in the rectangle of its nearest ancestor with a RectTransform, or
  /// in the screen when there is none. Reads the rectangle kept by the layout (below).
  Rect GetScreenRect() const;
  /// The layout of this element in a parent rectangle (the root area for a root canvas) at scale
  /// pixels per unit: the rectangle kept from the last call, computed again only when the
  /// parent rectangle, the scale or one of this element's fields changed since. Drawing, hit
  /// testing and GetScreenRect all read it, so what is hit is what is drawn.
  const Rect& LaidOut(const Rect& parent, float scale, bool rootCanvas) const;
  /// The size in layout units (screen size over the canvas scale).
  Vec2 LayoutSize() const;
  /// The rectangle that children of transform are placed in.
  static Rect ParentRectOf(const Transform& transform);
  /// Screen pixels per layout unit for elements under transform: the scaler on its root
  /// canvas, 1 without one.
  static float ScaleOf(const Transform& transform);
  /// (0, 0) to Screen's size.
  static Rect FullScreen();
  /// What a root canvas covers: the whole screen, or its safe area when its scaler asks so.
  static Rect RootArea(const GameObject& rootCanvas);
  /// Lays every interface out mirrored left to right (for right-to-left languages): each
  /// rectangle takes the mirror place inside its parent, so a corner button moves to the other
  /// corner; what is drawn inside a rectangle is not flipped.
  static void SetMirrored(bool mirrored);
  static bool mirrored();

 private:
  // What the kept rectangle was computed from.
  struct Layout {
    Rect rect;
    Rect parent;
    float scale = 0;
    Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
    bool rootCanvas = false;
    bool mirrored = false;
    bool valid = false;
  };
  mutable Layout layout_;
};

}  // namespace engine
