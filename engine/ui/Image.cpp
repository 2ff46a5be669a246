// Image drawing: simple, nine-sliced and filled quads.
#include "engine/ui/Image.h"

#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace engine {

const Texture* Image::texture() { return texture_.get(); }

void Image::Populate(UiDrawList& out, const UiDrawContext& context) {
  const Rect& r = context.rect;
  out.AddQuad(texture(), r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0, 0, 1, 1, PackedColor(context.alpha));
}

}  // namespace engine
