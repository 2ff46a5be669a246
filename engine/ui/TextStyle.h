// TextStyle: a label's look kept once for many labels (font, size, colour, outline,
// alignment), as a definition asset that Text components name in their "style" field.
#pragma once

#include <string>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
enum class TextVerticalAlignment { Top = 0, Middle = 1, Bottom = 2 };

class TextStyle : public Asset {
 public:
  std::string font = "fonts/DejaVuSans.ttf";
  /// Size in layout units; best fit shrinks it down to bestFitMinSize.
  int fontSize = 40;
  int bestFitMinSize = 10;
  Color color = Color::White();
  TextAlignment alignment = TextAlignment::Left;
  TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
  /// A border of outlineWidth layout units around every glyph; none at 0.
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;

  template <class V>
  void Fields(V& v) {
    v("font", font);
    v("fontSize", fontSize);
    v("bestFitMinSize", bestFitMinSize);
    v("color", color);
    v("alignment", alignment);
    v("verticalAlignment", verticalAlignment);
    v("outlineColor", outlineColor);
    v("outlineWidth", outlineWidth);
  }
};

}  // namespace engine
