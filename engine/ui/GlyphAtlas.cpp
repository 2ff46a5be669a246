// Shelf packing of glyph bitmaps into the shared atlas. Pixels are white with the coverage in
// alpha, so the vertex colour tints them.
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
constexpr int kWhiteSize = 4;
constexpr int kPadding = 1;
constexpr int kStartSize = 1024;
constexpr int kMaxHeight = 8192;
}  // namespace

GlyphAtlas::GlyphAtlas() {
  texture_.width = kStartSize;
  texture_.height = kStartSize;
  texture_.pixels.assign(static_cast<std::size_t>(kStartSize) * kStartSize * 4, 0);
  for (std::size_t i = 0; i < texture_.pixels.size(); i += 4) std::memset(&texture_.pixels[i], 255, 3);
  for (int y = 0; y < kWhiteSize; ++y)
    for (int x = 0; x < kWhiteSize; ++x) texture_.pixels[(static_cast<std::size_t>(y) * kStartSize + x) * 4 + 3] = 255;
  shelfX_ = kWhiteSize + kPadding;
  shelfHeight_ = kWhiteSize;
}

GlyphAtlas& GlyphAtlas::Shared() {
  static GlyphAtlas atlas;
  return atlas;
}

float GlyphAtlas::whiteU() const { return (kWhiteSize * 0.5f) / static_cast<float>(texture_.width); }
float GlyphAtlas::whiteV() const { return (kWhiteSize * 0.5f) / static_cast<float>(texture_.height); }

const AtlasGlyph* GlyphAtlas::Find(std::uint64_t key) const {
  auto it = glyphs_.find(key);
  return it == glyphs_.end() ? nullptr : &it->second;
}

void GlyphAtlas::Grow() {
  // Doubling the height keeps every placed glyph where it is; labels keep atlas pixels and
  // turn them into texture coordinates when they draw, so nothing needs laying out again.
  if (texture_.height >= kMaxHeight) return;
  texture_.height *= 2;
  const std::size_t old = texture_.pixels.size();
  texture_.pixels.resize(old * 2, 255);
  for (std::size_t i = old + 3; i < texture_.pixels.size(); i += 4) texture_.pixels[i] = 0;
}

const AtlasGlyph& GlyphAtlas::Add(std::uint64_t key, const std::uint8_t* coverage, int width, int height, int pitch,
                                  int bearingX, int bearingY) {
  if (shelfX_ + width + kPadding > texture_.width) {
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  while (shelfY_ + height + kPadding > texture_.height && texture_.height < kMaxHeight) Grow();
  AtlasGlyph g{shelfX_, shelfY_, width, height, bearingX, bearingY};
  if (shelfY_ + height > texture_.height || width > texture_.width) {
    g.width = g.height = 0;  // no room left: drawn as nothing rather than over other glyphs
  } else {
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col)
        texture_.pixels[(static_cast<std::size_t>(shelfY_ + row) * texture_.width + shelfX_ + col) * 4 + 3] =
            coverage[static_cast<std::size_t>(row) * pitch + col];
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    ++texture_.revision;
  }
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
