// Shelf packing of glyph bitmaps into the shared atlas. Pixels are white with the coverage in
// alpha, so the vertex colour tints them.
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/core/EngineContext.h"

namespace engine {
namespace {
constexpr int kWhiteSize = 4;
constexpr int kPadding = 1;
constexpr int kStartSize = 1024;
constexpr int kMaxHeight = 8192;

int BitsPerPixel(GlyphPixels pixels) {
  switch (pixels) {
    case GlyphPixels::Mono:
      return 1;
    case GlyphPixels::Gray2:
      return 2;
    case GlyphPixels::Gray4:
      return 4;
    case GlyphPixels::Gray8:
      return 8;
    case GlyphPixels::Bgra:
      return 32;
  }
  return 8;
}

// Whether every row of the bitmap lies in its pitch, so no pixel is read past a row.
bool RowsFitPitch(const GlyphBitmap& b) {
  if (b.width <= 0 || b.rows <= 0) return true;
  const long long rowBytes = (static_cast<long long>(b.width) * BitsPerPixel(b.pixels) + 7) / 8;
  return b.buffer && std::llabs(static_cast<long long>(b.pitch)) >= rowBytes;
}

// The coverage of the pixel at x in a row, scaled to 0-255.
std::uint8_t Coverage(const std::uint8_t* row, int x, GlyphPixels pixels) {
  switch (pixels) {
    case GlyphPixels::Mono:
      return ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
    case GlyphPixels::Gray2:
      return static_cast<std::uint8_t>(((row[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 85);
    case GlyphPixels::Gray4:
      return static_cast<std::uint8_t>(((row[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 17);
    case GlyphPixels::Gray8:
      return row[x];
    case GlyphPixels::Bgra:
      return row[static_cast<std::size_t>(x) * 4 + 3];
  }
  return 0;
}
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

GlyphAtlas& GlyphAtlas::Shared() { return EngineContext::Current().Get<GlyphAtlas>(); }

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

const AtlasGlyph& GlyphAtlas::Add(std::uint64_t key, const GlyphBitmap& bitmap, int bearingX, int bearingY) {
  const bool usable = RowsFitPitch(bitmap);
  const int width = usable ? std::max(bitmap.width, 0) : 0;
  const int height = usable ? std::max(bitmap.rows, 0) : 0;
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
    const std::ptrdiff_t pitch = bitmap.pitch;
    // Row 0 is the top row: with an upward flow it is the last one in memory.
    const std::uint8_t* top = pitch < 0 ? bitmap.buffer - pitch * (height - 1) : bitmap.buffer;
    for (int row = 0; row < height; ++row) {
      const std::uint8_t* line = top + pitch * row;
      for (int col = 0; col < width; ++col)
        texture_.pixels[(static_cast<std::size_t>(shelfY_ + row) * texture_.width + shelfX_ + col) * 4 + 3] =
            Coverage(line, col, bitmap.pixels);
    }
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    ++texture_.revision;
  }
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
