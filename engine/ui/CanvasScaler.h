// CanvasScaler: lets one layout, made for a reference screen, serve every phone by scaling the
// canvas units to the screen between fitting its width and fitting its height, or so that the
// whole reference always fits (the spare room goes to the edges).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace engine {

enum class ScreenMatchMode {
  /// The blend of matchWidthOrHeight.
  MatchWidthOrHeight = 0,
  /// The smaller of the two ratios: the canvas is at least the reference in both directions,
  /// so a layout that fits the reference fits every aspect.
  Expand = 1,
};

class CanvasScaler : public Component {
 public:
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// The screen the layout was made for, in layout units.
  Vec2 referenceResolution{1080, 1920};
  /// 0 scales by the width ratio, 1 by the height ratio, in between a blend of the two (in the
  /// logarithm, so halfway between a 2x and a 0.5x ratio is 1x).
  float matchWidthOrHeight = 0;

  template <class V>
  void Fields(V& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("screenMatchMode", screenMatchMode);
    v("fitSafeArea", fitSafeArea);
  }
  /// The root canvas covers only the screen's safe area (and scales to it), so nothing of the
  /// interface lies under a notch or a rounded corner.
  bool fitSafeArea = false;

  /// Screen pixels per layout unit on a screen of the given size.
  float ScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace engine
