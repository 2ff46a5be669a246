// UINonDrawingGraphic: an element that is hit like any graphic but draws nothing, for touch
// areas that must not cost a draw.
#pragma once

#include "engine/ui/Graphic.h"

class UINonDrawingGraphic : public engine::Graphic {
 public:
  /// Draws nothing; the hit test is the graphic's own.
  void Populate(engine::UiDrawList& out, const engine::UiDrawContext& context) override;
};
