// Graphic: a visible user-interface element, and what the event system's hit test finds. It
// needs a RectTransform on its object to have an area.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;
struct UiDrawList;

/// What a graphic is drawn with: its rectangle on the screen, the canvas scale (screen pixels
/// per layout unit) and the alpha of the canvas groups above it.
struct UiDrawContext {
  Rect rect;
  float scale = 1;
  float alpha = 1;
};

class Graphic : public Component {
 public:
  /// Whether touches hit this element; false lets them through to what lies below.
  bool raycastTarget = true;
  /// Tint of the element (multiplied by the button transition and the canvas groups' alpha).
  Color color = Color::White();

  template <class V>
  void Fields(V& v) {
    v("raycastTarget", raycastTarget);
    v("color", color);
  }

  /// The rectangle of this element, or null when its object has none.
  RectTransform* rectTransform() const;
  /// Whether a point already inside the rectangle hits this graphic. Every point does here;
  /// graphics with holes or masks narrow it down.
  virtual bool Raycast(Vec2 screenPoint) const;
  /// Appends this element's quads. The plain graphic draws nothing (an invisible touch area).
  virtual void Populate(UiDrawList& out, const UiDrawContext& context);

  /// The colour a selectable (a button's transition) lays over color; white by default.
  Color transitionTint = Color::White();
  /// color x transitionTint with alpha times the groups' alpha, packed for the draw list.
  std::uint32_t PackedColor(float groupAlpha) const;
  static std::uint32_t Pack(Color c);
};

}  // namespace engine
