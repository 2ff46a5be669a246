// Image drawing: one quad when simple, nine when sliced (the borders keep their size in layout
// units, the middle stretches), and the shown part of the rectangle when filled (a narrower
// quad for the straight fills, a fan of the rectangle cut by the sweep for the radial one).
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {
namespace {

struct SpriteCache {
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
};
std::unordered_map<std::string, std::shared_ptr<Texture>>& Sprites() {
  return EngineContext::Current().Get<SpriteCache>().textures;
}

std::shared_ptr<Texture> LoadSprite(const std::string& path) {
  auto& cache = Sprites();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  std::string error;
  std::shared_ptr<Texture> t = Texture::LoadFile(Texture::ResolveAssetPath(path), &error);
  if (!t) Log::Warning("Sprite \"" + path + "\" not loaded, its images draw a plain colour: " + error);
  cache.emplace(path, t);
  return t;
}

// The corners of r and texture coordinates (v = 0 the top row of the picture) as a polygon
// point.
UiVertex Point(const Rect& r, float fx, float fy, float u0, float v0, float u1, float v1, std::uint32_t c) {
  return {r.x + r.width * fx, r.y + r.height * fy, u0 + (u1 - u0) * fx, v1 + (v0 - v1) * fy, c};
}

// Radial fill: the part of the rectangle swept by an angle from the origin side, as a fan
// around the centre. Up to five corners plus the two ends of the sweep.
void RadialFill(UiDrawList& out, const Texture* tex, const Rect& r, float amount, int origin, bool clockwise, float u0,
                float v0, float u1, float v1, std::uint32_t c) {
  if (amount <= 0) return;
  if (amount >= 1) {
    out.AddQuad(tex, r.xMin(), r.yMin(), r.xMax(), r.yMax(), u0, v1, u1, v0, c);
    return;
  }
  // Angles measured in the unit square around the centre: the start points down, right, up or
  // left (origin 0..3); the sweep runs clockwise or not.
  constexpr float kPi = 3.14159265358979f;
  const float startAngle = (-0.5f + 0.5f * static_cast<float>(origin & 3)) * kPi;
  const float dir = clockwise ? -1.0f : 1.0f;
  // A point on the square's edge at an angle, as fractions of the rectangle.
  auto edge = [](float angle, float& fx, float& fy) {
    const float cx = std::cos(angle), cy = std::sin(angle);
    const float m = std::max(std::abs(cx), std::abs(cy));
    fx = 0.5f + 0.5f * cx / m;
    fy = 0.5f + 0.5f * cy / m;
  };
  UiVertex pts[8];
  int n = 0;
  pts[n++] = Point(r, 0.5f, 0.5f, u0, v0, u1, v1, c);
  float fx, fy;
  edge(startAngle, fx, fy);
  pts[n++] = Point(r, fx, fy, u0, v0, u1, v1, c);
  const float sweep = amount * 2 * kPi;
  // The corners passed on the way sit at odd multiples of 45 degrees.
  for (int k = 0; k < 4; ++k) {
    const float cornerOffset = (0.25f + 0.5f * static_cast<float>(k)) * kPi;
    // corners are at 45, 135, ... degrees from the x axis; their distance along the sweep
    float along = dir > 0 ? cornerOffset - (startAngle - std::floor(startAngle / (2 * kPi)) * 2 * kPi)
                          : (startAngle - std::floor(startAngle / (2 * kPi)) * 2 * kPi) - cornerOffset;
    along = along - std::floor(along / (2 * kPi)) * 2 * kPi;
    if (along <= 0 || along >= sweep) continue;
    // Keep the corners in sweep order: insert sorted by distance.
    edge(startAngle + dir * along, fx, fy);
    UiVertex v = Point(r, fx, fy, u0, v0, u1, v1, c);
    v.u = along;  // sort key, replaced below
    int at = n;
    while (at > 2 && pts[at - 1].u > along) {
      pts[at] = pts[at - 1];
      --at;
    }
    pts[at] = v;
    ++n;
  }
  for (int i = 2; i < n; ++i) {
    const float px = (pts[i].x - r.x) / r.width, py = (pts[i].y - r.y) / r.height;
    pts[i] = Point(r, px, py, u0, v0, u1, v1, c);
  }
  edge(startAngle + dir * sweep, fx, fy);
  pts[n++] = Point(r, fx, fy, u0, v0, u1, v1, c);
  // A fan from the centre is convex only per triangle: emit triangles one by one.
  for (int i = 1; i + 1 < n; ++i) {
    const UiVertex tri[3] = {pts[0], pts[i], pts[i + 1]};
    out.AddPolygon(tex, tri, 3);
  }
}

}  // namespace

void Image::ForgetLoadedSprites() { Sprites().clear(); }

const Texture* Image::texture() {
  if (sprite != loadedSprite_) {
    loadedSprite_ = sprite;
    texture_ = sprite.empty() ? nullptr : LoadSprite(sprite);
  }
  return texture_.get();
}

void Image::Populate(UiDrawList& out, const UiDrawContext& context) {
  const Rect& r = context.rect;
  if (r.width <= 0 || r.height <= 0) return;
  const std::uint32_t c = PackedColor(context.alpha);
  if ((c >> 24) == 0) return;
  const Texture* tex = texture();
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (!tex) {
    // Plain colour: the atlas's white block, so plain images batch with the text.
    const GlyphAtlas& atlas = GlyphAtlas::Shared();
    tex = &atlas.texture();
    u0 = u1 = atlas.whiteU();
    v0 = v1 = atlas.whiteV();
  }
  if (type == ImageType::Sliced && texture_ && tex->width > 0 && tex->height > 0) {
    // Columns and rows of the nine parts, on the screen and in the picture.
    const float s = context.scale;
    const float bl = std::min(border.left * s, r.width * 0.5f), br = std::min(border.right * s, r.width * 0.5f);
    const float bb = std::min(border.bottom * s, r.height * 0.5f), bt = std::min(border.top * s, r.height * 0.5f);
    const float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
    const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
    const float us[4] = {0, border.left / tw, 1 - border.right / tw, 1};
    // v = 0 is the top row: the bottom of the screen rectangle is v = 1.
    const float vs[4] = {1, 1 - border.bottom / th, border.top / th, 0};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        if (xs[col + 1] > xs[col] && ys[row + 1] > ys[row])
          out.AddQuad(tex, xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1], vs[row + 1], c);
    return;
  }
  if (type == ImageType::Filled) {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
      RadialFill(out, tex, r, amount, fillOrigin, fillClockwise, u0, v0, u1, v1, c);
      return;
    }
    Rect part = r;
    float pu0 = u0, pu1 = u1, pvBottom = v1, pvTop = v0;
    if (fillMethod == FillMethod::Horizontal) {
      part.width = r.width * amount;
      if (fillOrigin == 1) {
        part.x = r.xMax() - part.width;
        pu0 = u1 + (u0 - u1) * amount;
      } else {
        pu1 = u0 + (u1 - u0) * amount;
      }
    } else {
      part.height = r.height * amount;
      if (fillOrigin == 1) {
        part.y = r.yMax() - part.height;
        pvBottom = v0 + (v1 - v0) * amount;
      } else {
        pvTop = v1 + (v0 - v1) * amount;
      }
    }
    out.AddQuad(tex, part.xMin(), part.yMin(), part.xMax(), part.yMax(), pu0, pvBottom, pu1, pvTop, c);
    return;
  }
  out.AddQuad(tex, r.xMin(), r.yMin(), r.xMax(), r.yMax(), u0, v1, u1, v0, c);
}

}  // namespace engine
