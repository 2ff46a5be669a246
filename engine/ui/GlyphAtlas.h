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

class GlyphAtlas {
 public:
  GlyphAtlas();
  /// The shared atlas.
  static GlyphAtlas& Shared();

  const Texture& texture() const { return texture_; }
  /// The centre of the white block, in texture coordinates.
  float whiteU() const;
  float whiteV() const;

  /// The cached glyph for key, or null.
  const AtlasGlyph* Find(std::uint64_t key) const;
  /// Copies a coverage bitmap (one byte a pixel, rows top down, pitch bytes apart) into free
  /// space, growing the atlas when it is full, and remembers it under key.
  const AtlasGlyph& Add(std::uint64_t key, const std::uint8_t* coverage, int width, int height, int pitch, int bearingX,
                        int bearingY);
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
