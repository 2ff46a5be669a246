// Glyph bitmaps into the atlas: every pixel format a font's embedded strikes come in, rows that
// run up or down, and bitmaps whose rows do not fit their pitch, which are never read past.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"

using namespace engine;

namespace {

int AtlasAlpha(const GlyphAtlas& atlas, const AtlasGlyph& g, int x, int y) {
  const Texture& t = atlas.texture();
  return t.pixels[(static_cast<std::size_t>(g.y + y) * t.width + g.x + x) * 4 + 3];
}

}  // namespace

// The fixture (tools/make_bitmap_font.py) carries a 20 x 12 "A" at 12, 13, 14 and 15 px in 1,
// 2, 4 and 8 bits a pixel, whose pixel (x, y) has the level (x + 2 y) mod 2^bits.
TEST(Font, EmbeddedBitmapStrikesAreReadInTheirOwnPixelFormat) {
  std::string error;
  auto font = Font::LoadFile("tests/engine/ui/fixtures/BitmapStrikes.ttf", &error);
  ASSERT_NE(font, nullptr) << error;
  struct Strike {
    int pixels;
    int bits;
  };
  for (const Strike s : {Strike{12, 1}, Strike{13, 2}, Strike{14, 4}, Strike{15, 8}}) {
    std::vector<ShapedGlyph> shaped;
    font->Shape("A", s.pixels, shaped);
    ASSERT_EQ(shaped.size(), 1u);
    const AtlasGlyph& g = font->Rasterize(shaped[0].glyph, s.pixels);
    ASSERT_EQ(g.width, 20) << s.bits << " bits";
    ASSERT_EQ(g.height, 12) << s.bits << " bits";
    EXPECT_EQ(g.bearingY, 11);
    const int levels = 1 << s.bits;
    int wrong = 0;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        wrong += AtlasAlpha(GlyphAtlas::Shared(), g, x, y) != (x + 2 * y) % levels * 255 / (levels - 1);
    EXPECT_EQ(wrong, 0) << s.bits << " bits: pixels unlike the strike's";
  }
  // Between strikes the outline is drawn.
  std::vector<ShapedGlyph> shaped;
  font->Shape("A", 40, shaped);
  const AtlasGlyph& outline = font->Rasterize(shaped.at(0).glyph, 40);
  EXPECT_GT(outline.height, 20);
  EXPECT_LT(outline.width, outline.height * 2);
}

TEST(GlyphAtlas, EveryPixelFormatInEitherRowFlowGivesItsCoverage) {
  // The same 3 x 2 glyph, top row {full, none, full}, bottom row {none, full, none}, in each
  // format, its rows padded to 4 bytes; coverage levels are each format's largest.
  struct Format {
    GlyphPixels pixels;
    std::vector<std::uint8_t> top, bottom;
  };
  const std::vector<Format> formats = {
      {GlyphPixels::Mono, {0b10100000, 0, 0, 0}, {0b01000000, 0, 0, 0}},
      {GlyphPixels::Gray2, {0b11001100, 0, 0, 0}, {0b00110000, 0, 0, 0}},
      {GlyphPixels::Gray4, {0xF0, 0xF0, 0, 0}, {0x0F, 0x00, 0, 0}},
      {GlyphPixels::Gray8, {255, 0, 255, 0}, {0, 255, 0, 0}},
      {GlyphPixels::Bgra, {9, 9, 9, 255, 9, 9, 9, 0, 9, 9, 9, 255}, {9, 9, 9, 0, 9, 9, 9, 255, 9, 9, 9, 0}},
  };
  GlyphAtlas atlas;
  std::uint64_t key = 1;
  for (const Format& f : formats) {
    for (bool upward : {false, true}) {
      // An upward flow stores the bottom row first and walks back with a negative pitch.
      std::vector<std::uint8_t> memory = upward ? f.bottom : f.top;
      const std::vector<std::uint8_t>& second = upward ? f.top : f.bottom;
      memory.insert(memory.end(), second.begin(), second.end());
      const int pitch = static_cast<int>(f.top.size());
      const GlyphBitmap bitmap{memory.data(), 3, 2, upward ? -pitch : pitch, f.pixels};
      const AtlasGlyph& g = atlas.Add(key++, bitmap, 0, 0);
      ASSERT_EQ(g.width, 3);
      const int expected[2][3] = {{255, 0, 255}, {0, 255, 0}};
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
          EXPECT_EQ(AtlasAlpha(atlas, g, x, y), expected[y][x])
              << "format " << static_cast<int>(f.pixels) << (upward ? " upward" : " downward") << " at " << x << ","
              << y;
    }
  }
}

TEST(GlyphAtlas, ABitmapWhoseRowsDoNotFitItsPitchIsAnEmptyGlyph) {
  GlyphAtlas atlas;
  const std::vector<std::uint8_t> memory(8, 255);
  struct Case {
    GlyphBitmap bitmap;
    const char* what;
  };
  for (const Case& c : {Case{{memory.data(), 4, 2, 3, GlyphPixels::Gray8}, "4 bytes a row in a pitch of 3"},
                        Case{{memory.data(), 17, 2, -2, GlyphPixels::Mono}, "17 bits a row in a pitch of 2"},
                        Case{{memory.data(), 2, 2, 4, GlyphPixels::Bgra}, "8 bytes a row in a pitch of 4"},
                        Case{{nullptr, 2, 2, 2, GlyphPixels::Gray8}, "no buffer"}}) {
    const AtlasGlyph& g = atlas.Add(reinterpret_cast<std::uintptr_t>(c.what), c.bitmap, 0, 0);
    EXPECT_EQ(g.width * g.height, 0) << c.what;
  }
}
