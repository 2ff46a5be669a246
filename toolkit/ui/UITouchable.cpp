// The always-hit, never-drawn graphic.
#include "toolkit/ui/UITouchable.h"

namespace TAMRIK::PellorToolkit::UI {

bool UITouchable::Raycast(engine::Vec2 /*screenPoint*/) const { return true; }

void UITouchable::Populate(engine::UiDrawList& /*out*/, const engine::UiDrawContext& /*context*/) {}

}  // namespace TAMRIK::PellorToolkit::UI
