// The never-drawn graphic.
#include "toolkit/ui/UINonDrawingGraphic.h"

void UINonDrawingGraphic::Populate(engine::UiDrawList& /*out*/, const engine::UiDrawContext& /*context*/) {}
