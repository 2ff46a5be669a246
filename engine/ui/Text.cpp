// Label layout: the text is split into styled spans (rich text tags), each shaped with its
// font at the pixel size it is drawn at, broken into lines at spaces to fit the width, shrunk
// for best fit and aligned. This happens only when an input changed; drawing copies the
// cached glyph quads.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/UiDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {
namespace {

struct Span {
  std::string text;
  bool bold = false;
  bool italic = false;
  std::optional<Color> color;
  /// A size tag's size in layout units; 0 for the label's size.
  int size = 0;
};

void ParseSpans(const std::string& text, bool rich, std::vector<Span>& out) {
  out.clear();
  out.push_back({});
  if (!rich) {
    out.back().text = text;
    return;
  }
  std::vector<bool> bold{false}, italic{false};
  std::vector<std::optional<Color>> colors{std::nullopt};
  std::vector<int> sizes{0};
  auto startSpan = [&] {
    if (!out.back().text.empty()) out.push_back({});
    out.back().bold = bold.back();
    out.back().italic = italic.back();
    out.back().color = colors.back();
    out.back().size = sizes.back();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      if (close != std::string::npos) {
        const std::string_view tag(text.data() + i + 1, close - i - 1);
        bool known = true;
        if (tag == "b") {
          bold.push_back(true);
        } else if (tag == "/b" && bold.size() > 1) {
          bold.pop_back();
        } else if (tag == "i") {
          italic.push_back(true);
        } else if (tag == "/i" && italic.size() > 1) {
          italic.pop_back();
        } else if (tag.rfind("color=", 0) == 0 && Color::ParseHex(tag.substr(6))) {
          colors.push_back(Color::ParseHex(tag.substr(6)));
        } else if (tag == "/color" && colors.size() > 1) {
          colors.pop_back();
        } else if (tag.rfind("size=", 0) == 0 && tag.size() > 5 && tag.size() < 10 &&
                   std::all_of(tag.begin() + 5, tag.end(), [](char c) { return c >= '0' && c <= '9'; })) {
          sizes.push_back(std::stoi(std::string(tag.substr(5))));
        } else if (tag == "/size" && sizes.size() > 1) {
          sizes.pop_back();
        } else {
          known = false;
        }
        if (known) {
          startSpan();
          i = close + 1;
          continue;
        }
      }
    }
    out.back().text += text[i];
    ++i;
  }
}

std::string StyledFontPath(const std::string& base, bool bold, bool italic) {
  if (!bold && !italic) return base;
  const std::size_t dot = base.rfind('.');
  const std::string stem = dot == std::string::npos ? base : base.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : base.substr(dot);
  return stem + (bold && italic ? "-BoldOblique" : bold ? "-Bold" : "-Oblique") + ext;
}

struct Item {
  Font* font = nullptr;
  int pixelSize = 0;
  ShapedGlyph glyph;
  bool space = false;
  bool lineBreak = false;
  std::uint32_t color = 0;
  bool ownColor = false;
};

struct Line {
  std::size_t first = 0;
  std::size_t end = 0;
  float width = 0;
  float ascender = 0;
  float height = 0;
};

// Working memory of layouts, shared by all labels (layout happens on the main thread only).
struct Scratch {
  std::vector<Span> spans;
  std::vector<Item> items;
  std::vector<Line> lines;
  std::vector<ShapedGlyph> shaped;
};
Scratch& Work() {
  static Scratch s;
  return s;
}

// Shapes the spans at a label size and breaks the lines; returns the block's size.
Vec2 ShapeAndBreak(const std::vector<Span>& spans, const std::string& fontPath, int size, float scale, bool wrap,
                   float width, float lineSpacing, Scratch& s) {
  s.items.clear();
  s.lines.clear();
  Font* base = Font::Get(fontPath);
  if (!base) return {0, 0};
  const int basePixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
  for (const Span& span : spans) {
    Font* font = base;
    if (span.bold || span.italic)
      if (Font* styled = Font::Get(StyledFontPath(fontPath, span.bold, span.italic))) font = styled;
    const int pixels =
        span.size > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(span.size) * scale))) : basePixels;
    const std::uint32_t color = span.color ? Graphic::Pack(*span.color) : 0;
    std::size_t start = 0;
    while (start <= span.text.size()) {
      std::size_t nl = span.text.find('\n', start);
      const std::size_t stop = nl == std::string::npos ? span.text.size() : nl;
      s.shaped.clear();
      font->Shape(std::string_view(span.text).substr(start, stop - start), pixels, s.shaped);
      for (const ShapedGlyph& g : s.shaped) {
        const bool space = span.text[start + g.cluster] == ' ';
        s.items.push_back({font, pixels, g, space, false, color, span.color.has_value()});
      }
      if (nl == std::string::npos) break;
      Item br;
      br.font = font;
      br.pixelSize = pixels;
      br.lineBreak = true;
      s.items.push_back(br);
      start = nl + 1;
    }
  }
  // Greedy breaking at spaces; a word longer than the width stays whole on its own line.
  std::size_t lineStart = 0;
  std::size_t lastSpace = SIZE_MAX;
  float x = 0;
  auto endLine = [&](std::size_t end, std::size_t next) {
    s.lines.push_back({lineStart, end, 0, 0, 0});
    lineStart = next;
    lastSpace = SIZE_MAX;
    x = 0;
  };
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    const Item& it = s.items[i];
    if (it.lineBreak) {
      endLine(i, i + 1);
      continue;
    }
    if (it.space) lastSpace = i;
    x += it.glyph.advance;
    if (wrap && !it.space && x > width && lastSpace != SIZE_MAX && lastSpace >= lineStart) {
      const std::size_t cut = lastSpace;
      endLine(cut, cut + 1);
      for (std::size_t j = lineStart; j <= i; ++j) x += s.items[j].glyph.advance;
    }
  }
  endLine(s.items.size(), s.items.size());
  Vec2 block{0, 0};
  for (Line& line : s.lines) {
    std::size_t visibleEnd = line.end;
    while (visibleEnd > line.first && s.items[visibleEnd - 1].space) --visibleEnd;
    for (std::size_t i = line.first; i < visibleEnd; ++i) line.width += s.items[i].glyph.advance;
    float ascender = 0, height = 0;
    for (std::size_t i = line.first; i < line.end; ++i) {
      ascender = std::max(ascender, s.items[i].font->Ascender(s.items[i].pixelSize));
      height = std::max(height, s.items[i].font->LineHeight(s.items[i].pixelSize));
    }
    if (height == 0) {
      ascender = base->Ascender(basePixels);
      height = base->LineHeight(basePixels);
    }
    line.ascender = ascender;
    line.height = height * lineSpacing;
    block.x = std::max(block.x, line.width);
    block.y += line.height;
  }
  return block;
}

}  // namespace

void Text::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
}

bool Text::Raycast(Vec2 /*screenPoint*/) const { return true; }

void Text::Layout(const Rect& rect, float scale) {
  if (text_ == shapedText_ && font == shapedFont_ && fontSize == shapedFontSize_ && scale == shapedScale_ &&
      rect.width == shapedWidth_ && rect.height == shapedHeight_ && wrap == shapedWrap_ && bestFit == shapedBestFit_ &&
      bestFitMinSize == shapedMinSize_ && alignment == shapedAlignment_ && verticalAlignment == shapedVertical_ &&
      lineSpacing == shapedLineSpacing_)
    return;
  shapedText_ = text_;
  shapedFont_ = font;
  shapedFontSize_ = fontSize;
  shapedScale_ = scale;
  shapedWidth_ = rect.width;
  shapedHeight_ = rect.height;
  shapedWrap_ = wrap;
  shapedBestFit_ = bestFit;
  shapedMinSize_ = bestFitMinSize;
  shapedAlignment_ = alignment;
  shapedVertical_ = verticalAlignment;
  shapedLineSpacing_ = lineSpacing;
  ++shapeCount_;
  glyphs_.clear();
  layoutWidth_ = 0;

  Scratch& s = Work();
  ParseSpans(text_, richText(), s.spans);
  int size = std::max(1, fontSize);
  Vec2 block = ShapeAndBreak(s.spans, font, size, scale, wrap, rect.width, lineSpacing, s);
  const auto fits = [&](Vec2 b) { return b.x <= rect.width + 0.5f && b.y <= rect.height + 0.5f; };
  if (bestFit && !fits(block)) {
    // The largest size that fits, found by halving the range of sizes.
    int lo = std::max(1, std::min(bestFitMinSize, size)), hi = size - 1;
    int best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (fits(ShapeAndBreak(s.spans, font, mid, scale, wrap, rect.width, lineSpacing, s))) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = best;
    block = ShapeAndBreak(s.spans, font, size, scale, wrap, rect.width, lineSpacing, s);
  }
  usedPixelSize_ = static_cast<float>(size) * scale;
  layoutWidth_ = block.x;

  float y = verticalAlignment == TextVerticalAlignment::Top      ? 0
            : verticalAlignment == TextVerticalAlignment::Bottom ? rect.height - block.y
                                                                 : (rect.height - block.y) * 0.5f;
  for (const Line& line : s.lines) {
    float x = alignment == TextAlignment::Left    ? 0
              : alignment == TextAlignment::Right ? rect.width - line.width
                                                  : (rect.width - line.width) * 0.5f;
    const float baseline = std::round(y + line.ascender);
    x = std::round(x);
    for (std::size_t i = line.first; i < line.end; ++i) {
      const Item& it = s.items[i];
      const AtlasGlyph& g = it.font->Rasterize(it.glyph.glyph, it.pixelSize);
      if (g.width > 0 && g.height > 0) {
        PlacedGlyph p;
        p.x0 = std::round(x + it.glyph.offsetX) + static_cast<float>(g.bearingX);
        p.y0 = baseline - std::round(it.glyph.offsetY) - static_cast<float>(g.bearingY);
        p.x1 = p.x0 + static_cast<float>(g.width);
        p.y1 = p.y0 + static_cast<float>(g.height);
        p.u0 = static_cast<float>(g.x);
        p.v0 = static_cast<float>(g.y);
        p.u1 = static_cast<float>(g.x + g.width);
        p.v1 = static_cast<float>(g.y + g.height);
        p.color = it.color;
        p.ownColor = it.ownColor;
        glyphs_.push_back(p);
      }
      x += it.glyph.advance;
    }
    y += line.height;
  }
}

void Text::SetStyle(const TextStyle* value) {
  style = const_cast<TextStyle*>(value);
  ApplyStyle();
}

void Text::ApplyStyle() {
  const TextStyle* s = style.Get();
  if (!s) return;
  font = s->font;
  fontSize = s->fontSize;
  bestFitMinSize = s->bestFitMinSize;
  color = s->color;
  alignment = s->alignment;
  verticalAlignment = s->verticalAlignment;
  outlineColor = s->outlineColor;
  outlineWidth = s->outlineWidth;
}

void Text::Populate(UiDrawList& out, const UiDrawContext& context) {
  Layout(context.rect, context.scale);
  if (glyphs_.empty()) return;
  const GlyphAtlas& atlas = GlyphAtlas::Shared();
  const Texture* texture = &atlas.texture();
  const float invW = 1.0f / static_cast<float>(texture->width);
  const float invH = 1.0f / static_cast<float>(texture->height);
  // Whole pixels, so each texel of a glyph lands on one screen pixel.
  const float left = std::round(context.rect.x);
  const float top = std::round(context.rect.yMax());
  const std::uint32_t labelColor = PackedColor(context.alpha);
  const float labelAlpha = color.a * transitionTint.a * context.alpha;
  // The outline: each glyph drawn in the outline colour at eight offsets, under the glyphs.
  if (outlineWidth > 0) {
    const float d = std::max(1.0f, std::round(outlineWidth * context.scale));
    const float a = Mathf::Clamp01(outlineColor.a * labelAlpha);
    const std::uint32_t c = Pack({outlineColor.r, outlineColor.g, outlineColor.b, a});
    constexpr float kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const auto& o : kOffsets)
      for (const PlacedGlyph& g : glyphs_)
        out.AddQuad(texture, left + g.x0 + o[0] * d, top - g.y1 + o[1] * d, left + g.x1 + o[0] * d,
                    top - g.y0 + o[1] * d, g.u0 * invW, g.v1 * invH, g.u1 * invW, g.v0 * invH, c);
  }
  for (const PlacedGlyph& g : glyphs_) {
    std::uint32_t c = labelColor;
    if (g.ownColor) {
      const auto a = static_cast<std::uint32_t>(static_cast<float>(g.color >> 24) * Mathf::Clamp01(labelAlpha) + 0.5f);
      c = (g.color & 0x00ffffffu) | (a << 24);
    }
    out.AddQuad(texture, left + g.x0, top - g.y1, left + g.x1, top - g.y0, g.u0 * invW, g.v1 * invH, g.u1 * invW,
                g.v0 * invH, c);
  }
}

}  // namespace engine
