// RasterImage: an 8-bit RGBA picture drawn on the CPU (filled polygons, lines, circles and
// shaped text) and written as a PNG: for pictures a tool makes without a window or a GPU.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

class Font;
class GlyphAtlas;

class RasterImage {
 public:
  /// A width × height picture (each at least 1) filled with background.
  RasterImage(int width, int height, Color background);
  ~RasterImage();
  RasterImage(const RasterImage&) = delete;
  RasterImage& operator=(const RasterImage&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  /// Four bytes a pixel, rows from the top down.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  Color32 At(int x, int y) const;

  /// Blends colour over every pixel whose centre lies inside the polygon (even-odd rule), in
  /// pixel coordinates with y down. Fewer than three points draw nothing.
  void FillPolygon(const std::vector<Vec2>& points, Color color);
  void FillRect(Vec2 min, Vec2 max, Color color);
  void FillCircle(Vec2 centre, float radius, Color color);
  /// A straight stroke of the given width with square ends.
  void Line(Vec2 from, Vec2 to, float width, Color color);
  /// An outline of a closed polygon.
  void Outline(const std::vector<Vec2>& points, float width, Color color);
  /// Blends layer over this picture with its top-left corner at (x, y), every pixel's alpha
  /// times opacity: shapes drawn opaque into a layer and laid on at once do not darken where
  /// they overlap.
  void Composite(const RasterImage& layer, int x, int y, float opacity);

  /// Draws utf8 shaped with font at pixelSize, its baseline starting at pen; returns the
  /// advance. Glyphs come from a glyph atlas of the picture's own.
  float Text(Font& font, int pixelSize, std::string_view utf8, Vec2 pen, Color color);
  /// The advance Text would return, drawing nothing.
  float TextWidth(Font& font, int pixelSize, std::string_view utf8);

  /// Writes the picture as a PNG; false with the reason in error.
  bool SavePng(const std::string& path, std::string& error) const;

 private:
  void Blend(int x, int y, Color color);

  int width_ = 1, height_ = 1;
  std::vector<std::uint8_t> pixels_;
  GlyphAtlas* atlas_ = nullptr;  // made on the first text
};

}  // namespace engine
