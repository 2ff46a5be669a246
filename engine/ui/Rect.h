// Rect: an axis-aligned rectangle in screen pixels (origin bottom left), the shape of every
// user-interface element for layout and hit tests.
#pragma once

#include "engine/math/Vec2.h"

namespace engine {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }

  /// Half-open (min edges inside, max edges outside), so side-by-side elements never both
  /// claim the pixel on their shared edge; an empty or negative size contains nothing.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
