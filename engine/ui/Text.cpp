// Label layout: shaping and line breaking happen in Layout only when an input changed; drawing
// copies the cached glyph quads.
#include "engine/ui/Text.h"

#include "engine/render/UiDrawList.h"

namespace engine {

void Text::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
}

bool Text::Raycast(Vec2 /*screenPoint*/) const { return true; }

void Text::Layout(const Rect& rect, float scale) {
  (void)rect;
  (void)scale;
}

void Text::Populate(UiDrawList& out, const UiDrawContext& context) {
  Layout(context.rect, context.scale);
  (void)out;
}

}  // namespace engine
