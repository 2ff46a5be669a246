// Graphic: a visible user-interface element, and what the event system's hit test finds. It
// needs a RectTransform on its object to have an area.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  /// Whether touches hit this element; false lets them through to what lies below.
  bool raycastTarget = true;

  template <class V>
  void Fields(V& v) {
    v("raycastTarget", raycastTarget);
  }

  /// The rectangle of this element, or null when its object has none.
  RectTransform* rectTransform() const;
  /// Whether a point already inside the rectangle hits this graphic. Every point does here;
  /// graphics with holes or masks narrow it down.
  virtual bool Raycast(Vec2 screenPoint) const;
};

}  // namespace engine
