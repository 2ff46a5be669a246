// The interface's geometry for one frame as the backends take it: textured, coloured quads in
// screen pixels, grouped into runs that share a texture (one draw call each).
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

struct UiVertex {
  float x = 0;
  float y = 0;
  float u = 0;
  float v = 0;
  /// Premultiplied-free RGBA, red in the lowest byte.
  std::uint32_t color = 0xffffffff;
};

/// Consecutive indices drawn with one texture.
struct UiDrawBatch {
  const Texture* texture = nullptr;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

/// Reused frame to frame: Clear keeps the capacity, so a steady interface does not allocate.
struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawBatch> batches;
  int width = 0;
  int height = 0;

  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
  bool Empty() const { return indices.empty(); }
  /// Appends a quad with corners (x0, y0) bottom left to (x1, y1) top right.
  void AddQuad(const Texture* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
               std::uint32_t color) {
    const UiVertex q[4] = {
        {x0, y0, u0, v0, color}, {x1, y0, u1, v0, color}, {x1, y1, u1, v1, color}, {x0, y1, u0, v1, color}};
    AddPolygon(texture, q, 4);
  }
  /// Appends a convex polygon as a triangle fan.
  void AddPolygon(const Texture* texture, const UiVertex* points, int count) {
    if (count < 3) return;
    if (batches.empty() || batches.back().texture != texture)
      batches.push_back({texture, static_cast<std::uint32_t>(indices.size()), 0});
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < count; ++i) vertices.push_back(points[i]);
    for (int i = 1; i + 1 < count; ++i) {
      indices.push_back(base);
      indices.push_back(base + static_cast<std::uint32_t>(i));
      indices.push_back(base + static_cast<std::uint32_t>(i) + 1);
    }
    batches.back().indexCount += static_cast<std::uint32_t>((count - 2) * 3);
  }
};

}  // namespace engine
