// CanvasScaler: lets one layout, made for a reference screen, serve every phone by scaling the
// canvas units to the screen between fitting its width and fitting its height.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  /// The screen the layout was made for, in layout units.
  Vec2 referenceResolution{1080, 1920};
  /// 0 scales by the width ratio, 1 by the height ratio, in between a blend of the two (in the
  /// logarithm, so halfway between a 2x and a 0.5x ratio is 1x).
  float matchWidthOrHeight = 0;

  template <class V>
  void Fields(V& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
  }

  /// Screen pixels per layout unit on a screen of the given size.
  float ScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace engine
