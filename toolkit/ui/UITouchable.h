// UITouchable: an invisible element that takes every touch inside its rectangle, for
// invisible buttons and touch-catching layers.
#pragma once

#include "engine/ui/Graphic.h"

namespace TAMRIK::PellorToolkit::UI {

class UITouchable : public engine::Graphic {
 public:
  /// Any point of the rectangle hits, whatever narrower test a graphic would apply.
  bool Raycast(engine::Vec2 screenPoint) const override;
  /// Draws nothing.
  void Populate(engine::UiDrawList& out, const engine::UiDrawContext& context) override;
};

}  // namespace TAMRIK::PellorToolkit::UI
