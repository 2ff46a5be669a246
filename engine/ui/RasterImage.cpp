// RasterImage: scanline polygon fill with "over" blending, strokes and circles as polygons,
// text through the font's shaper and rasteriser, PNG output through stb_image_write.
#include "engine/ui/RasterImage.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

// Sizes below 1 are raised to 1, so pixels_ always holds at least one pixel. The background is
// stored as it is, alpha included, not blended; a transparent background therefore gives an empty
// layer for Composite.
RasterImage::RasterImage(int width, int height, Color background)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  const Color32 c = Color32::FromColor(background);
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
  }
}

// The picture alone owns atlas_, which is why copying is deleted. It is still null, and deleting
// it does nothing, when Text was never called.
RasterImage::~RasterImage() { delete atlas_; }

// Outside the picture this gives transparent black instead of reading past the buffer.
Color32 RasterImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Does no bounds check: x and y must already lie inside the picture, so each caller clips first.
// Half-transparent white over opaque black gives 255 * 0.5 + 0 * 0.5 = 127.5, rounded to 128,
// while alpha stays 255.
void RasterImage::Blend(int x, int y, Color color) {
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  const float a = std::clamp(color.a, 0.0f, 1.0f);
  const float keep = 1.0f - a;
  auto mix = [&](std::uint8_t& channel, float value) {
    channel = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f * a + channel * keep));
  };
  mix(p[0], color.r);
  mix(p[1], color.g);
  mix(p[2], color.b);
  p[3] = static_cast<std::uint8_t>(std::lround(255.0f * a + p[3] * keep));
}

void RasterImage::FillPolygon(const std::vector<Vec2>& points, Color color) {
  if (points.size() < 3 || color.a <= 0) return;
  float top = points[0].y, bottom = points[0].y;
  for (const Vec2& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // Rows count by their centres at y + 0.5: a shape from 2.0 to 5.0 covers rows 2 to 4. Clipping
  // here also keeps Blend inside the picture.
  const int y0 = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::floor(bottom - 0.5f)));
  std::vector<float> crossings;
  for (int y = y0; y <= y1; ++y) {
    const float cy = static_cast<float>(y) + 0.5f;
    crossings.clear();
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Vec2 a = points[j], b = points[i];
      // Half-open in y so that a vertex on the scanline counts once.
      if ((a.y <= cy) == (b.y <= cy)) continue;
      // Where the edge meets the scanline. Horizontal edges were skipped by the test above, so the
      // divisor is never zero.
      crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    // Edges arrive in outline order; sorted from left to right, each pair of crossings bounds one
    // inside span, which gives the even-odd rule.
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const int x0 = std::max(0, static_cast<int>(std::ceil(crossings[k] - 0.5f)));
      const int x1 = std::min(width_ - 1, static_cast<int>(std::floor(crossings[k + 1] - 0.5f)));
      for (int x = x0; x <= x1; ++x) Blend(x, y, color);
    }
  }
}

void RasterImage::FillRect(Vec2 min, Vec2 max, Color color) {
  FillPolygon({{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}}, color);
}

void RasterImage::FillCircle(Vec2 centre, float radius, Color color) {
  // About two segments per pixel of radius: radius 3 is raised to 12, radius 20 gives 40, and from
  // radius 48 on it stays at 96.
  const int segments = std::clamp(static_cast<int>(radius * 2.0f), 12, 96);
  std::vector<Vec2> ring;
  ring.reserve(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    ring.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  FillPolygon(ring, color);
}

void RasterImage::Line(Vec2 from, Vec2 to, float width, Color color) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A line without length has no direction to divide by, so it becomes a dot as wide as the
  // stroke.
  if (length <= 0) return FillCircle(from, width * 0.5f, color);
  // Half the width across the line and half of it beyond each end.
  const float ux = dx / length * width * 0.5f, uy = dy / length * width * 0.5f;
  // From (10, 10) to (20, 10) with width 4, ux is 2 and uy 0, giving a box from (8, 8) to (22,
  // 12).
  FillPolygon({{from.x - ux + uy, from.y - uy - ux},
               {to.x + ux + uy, to.y + uy - ux},
               {to.x + ux - uy, to.y + uy + ux},
               {from.x - ux - uy, from.y - uy + ux}},
              color);
}

void RasterImage::Outline(const std::vector<Vec2>& points, float width, Color color) {
  // j starts at the last point, so the closing edge is drawn first. Strokes overlap at the
  // corners, where a translucent colour is blended twice; an opaque layer laid on with Composite
  // avoids that.
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) Line(points[j], points[i], width, color);
}

void RasterImage::Composite(const RasterImage& layer, int x, int y, float opacity) {
  for (int ly = 0; ly < layer.height_; ++ly)
    for (int lx = 0; lx < layer.width_; ++lx) {
      const int px = x + lx, py = y + ly;
      // The layer may hang over any side, negative x or y included; what falls outside is dropped.
      if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
      const Color32 c = layer.At(lx, ly);
      if (c.a == 0) continue;
      Blend(px, py, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, opacity * c.a / 255.0f});
    }
}

float RasterImage::TextWidth(Font& font, int pixelSize, std::string_view utf8) {
  std::vector<ShapedGlyph> glyphs;
  // Shapes and sums just as Text does, so both agree, but rasterises nothing and leaves the atlas
  // alone.
  font.Shape(utf8, pixelSize, glyphs);
  float advance = 0;
  for (const ShapedGlyph& g : glyphs) advance += g.advance;
  return advance;
}

float RasterImage::Text(Font& font, int pixelSize, std::string_view utf8, Vec2 pen, Color color) {
  if (!atlas_) atlas_ = new GlyphAtlas();
  std::vector<ShapedGlyph> glyphs;
  font.Shape(utf8, pixelSize, glyphs);
  float x = pen.x;
  for (const ShapedGlyph& g : glyphs) {
    const AtlasGlyph& a = font.Rasterize(g.glyph, pixelSize, *atlas_);
    // Fetched after Rasterize for each glyph, because adding a glyph can grow the atlas and change
    // the page width used to index below.
    const Texture& page = atlas_->texture();
    // Only the drawn position is rounded; x keeps its fraction, so errors do not add up. With
    // advances of 7.4 from 0, glyphs land at 0, 7 and 15.
    const int left = static_cast<int>(std::lround(x + g.offsetX)) + a.bearingX;
    // Rows run down while offsetY and bearingY point up, hence the subtractions: a baseline at 20
    // with bearing 9 puts the top row at 11.
    const int top = static_cast<int>(std::lround(pen.y - g.offsetY)) - a.bearingY;
    for (int row = 0; row < a.height; ++row)
      for (int col = 0; col < a.width; ++col) {
        const int px = left + col, py = top + row;
        if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
        const std::uint8_t* t = &page.pixels[(static_cast<std::size_t>(a.y + row) * page.width + a.x + col) * 4];
        if (t[3] == 0) continue;
        // The texel scales the colour channel by channel, so a white texel takes the text colour
        // and its alpha acts as coverage.
        Blend(px, py,
              {color.r * t[0] / 255.0f, color.g * t[1] / 255.0f, color.b * t[2] / 255.0f, color.a * t[3] / 255.0f});
      }
    x += g.advance;
  }
  return x - pen.x;
}

bool RasterImage::SavePng(const std::string& path, std::string& error) const {
  // Flat colours compress well at the lightest level the writer offers (it raises 1 to its
  // minimum), a quarter faster than its default.
  stbi_write_png_compression_level = 1;
  // Rows are packed without padding, so the stride is width_ * 4 bytes. error is written only on
  // failure and otherwise keeps its old content.
  if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
    error = "cannot write \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace engine
