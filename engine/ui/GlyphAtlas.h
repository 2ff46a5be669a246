// GlyphAtlas: the one texture every label draws from. Glyphs are rasterised into it the first
// time a label needs them at a pixel size; it also holds a white block that plain images draw
// with, so text and untextured images share draw calls.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

/// A glyph's place in the atlas (pixels, rows from the top) and its placement on the pen.
struct AtlasGlyph {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  /// From the pen position on the baseline to the bitmap's left edge and top edge (up).
  int bearingX = 0;
  int bearingY = 0;
};

/// How a glyph bitmap stores a pixel: 1, 2, 4 or 8 bits of coverage (high bits of a byte first,
/// as embedded bitmap strikes give them), or four bytes of blue, green, red and alpha.
enum class GlyphPixels { Mono, Gray2, Gray4, Gray8, Bgra };

/// A glyph bitmap as the rasteriser gives it. Rows are pitch bytes apart; with a negative pitch
/// they run bottom up, buffer pointing at the bottom row.
struct GlyphBitmap {
  const std::uint8_t* buffer = nullptr;
  int width = 0;
  int rows = 0;
  int pitch = 0;
  GlyphPixels pixels = GlyphPixels::Gray8;
};

class GlyphAtlas {
 public:
  GlyphAtlas();
  /// The current engine context's atlas.
  static GlyphAtlas& Shared();

  const Texture& texture() const { return texture_; }
  /// The centre of the white block, in texture coordinates.
  float whiteU() const;
  float whiteV() const;

  /// The cached glyph for key, or null.
  const AtlasGlyph* Find(std::uint64_t key) const;
  /// Copies a glyph bitmap's coverage into free space as one byte a pixel, growing the atlas when
  /// it is full, and remembers it under key. A bitmap whose rows do not fit its pitch is stored
  /// as an empty glyph.
  const AtlasGlyph& Add(std::uint64_t key, const GlyphBitmap& bitmap, int bearingX, int bearingY);
  /// Glyphs rasterised so far.
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  void Grow();
  Texture texture_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
};

}  // namespace engine
