// The canvas scale: a blend, in the logarithm, of the width and height ratios to the
// reference screen.
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float CanvasScaler::ScaleFactor(float screenWidth, float screenHeight) const {
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (screenMatchMode == ScreenMatchMode::Expand)
    return std::min(screenWidth / referenceResolution.x, screenHeight / referenceResolution.y);
  const float match = Mathf::Clamp01(matchWidthOrHeight);
  const float logWidth = std::log2(screenWidth / referenceResolution.x);
  const float logHeight = std::log2(screenHeight / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
