// Fuzzes font files through the glyph atlas: the input is loaded as a font from its bytes, then
// a few strings (Latin, Cyrillic, ligatures, a character no font has) are shaped and every
// glyph rasterised at sizes from tiny to large (and at the sizes of the bitmap strikes the
// seeds carry) into an atlas of the fuzzer's own, started afresh once it has grown.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchFolder();  // quiet logs
  std::string error;
  auto font = engine::Font::LoadBytes(std::vector<unsigned char>(data, data + size), "in.ttf", &error);
  if (!font) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  static auto atlas = std::make_unique<engine::GlyphAtlas>();
  if (atlas->texture().height > 2048) atlas = std::make_unique<engine::GlyphAtlas>();
  std::vector<engine::ShapedGlyph> glyphs;
  for (const int pixels : {1, 12, 13, 14, 15, 48}) {
    for (const char* text : {"Ab Level 12", "Уровень ffi", "\xF0\x9F\x8E\xAE"}) {
      glyphs.clear();
      font->Shape(text, pixels, glyphs);
      for (const engine::ShapedGlyph& g : glyphs) {
        const engine::AtlasGlyph& placed = font->Rasterize(g.glyph, pixels, *atlas);
        if (placed.width < 0 || placed.height < 0 || placed.x + placed.width > atlas->texture().width ||
            placed.y + placed.height > atlas->texture().height)
          __builtin_trap();
      }
    }
    (void)font->Ascender(pixels);
    (void)font->LineHeight(pixels);
  }
  return 0;
}
