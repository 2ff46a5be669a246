// Label layout: the text is split into styled spans (rich text tags), each shaped with its
// font at the pixel size it is drawn at, broken into lines at spaces to fit the width, shrunk
// for best fit and aligned. This happens only when an input changed; drawing copies the
// cached glyph quads.
#include "engine/ui/Text.h"

#include <fribidi.h>
#include <hb.h>
#include <linebreak.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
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

// Keeps one stack per style, whose bottom entry is the label's own style and is not popped. A
// closing tag pops only its own stack, so tags may overlap: in "<b>x<i>y</b>z</i>", x is bold, y
// is bold and oblique, z is oblique only. A closing tag with nothing open counts as unknown. The
// result holds at least one span, even for empty text.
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
    // An empty last span is restyled instead of followed by a new one, so "<b><i>x" gives one
    // span, not three.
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
          // The length test leaves one to four digits, so std::stoi can neither fail nor overflow.
          // "size=0" pushes 0, which means the label's size again.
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
    // For an unknown tag only the '<' is copied and the scan goes on from the next character, so
    // in "<x<b>" the inner <b> still takes effect.
    out.back().text += text[i];
    ++i;
  }
}

// Puts the style suffix before the extension: bold turns "fonts/DejaVuSans.ttf" into
// "fonts/DejaVuSans-Bold.ttf". A path without a dot gets it at the end.
std::string StyledFontPath(const std::string& base, bool bold, bool italic) {
  if (!bold && !italic) return base;
  const std::size_t dot = base.rfind('.');
  const std::string stem = dot == std::string::npos ? base : base.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : base.substr(dot);
  return stem + (bold && italic ? "-BoldOblique" : bold ? "-Bold" : "-Oblique") + ext;
}

// The faces tried, in order, for a character the label's own font lacks, and their bold faces.
struct FallbackFace {
  std::string regular;
  std::string bold;
};
const std::vector<FallbackFace>& FallbackFonts() {
  static const std::vector<FallbackFace> fonts{
      {"fonts/NotoSansCJK-Regular.otf", "fonts/NotoSansCJK-Bold.otf"},
      {"fonts/NotoSansArabic-Regular.ttf", "fonts/NotoSansArabic-Bold.ttf"},
      {"fonts/NotoSansDevanagari-Regular.ttf", "fonts/NotoSansDevanagari-Bold.ttf"},
  };
  return fonts;
}

// One character of a paragraph in logical order.
struct Char {
  char32_t cp = 0;
  std::uint32_t byte = 0;  // offset into the paragraph
  std::uint32_t span = 0;
  FriBidiLevel level = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
  Font* font = nullptr;
  float advance = 0;
  char breakAfter = LINEBREAK_NOBREAK;
};

// A run: consecutive characters of one span, bidi level, script and font.
struct Run {
  std::size_t first = 0;
  std::size_t end = 0;
  std::size_t glyphFirst = 0;
  std::size_t glyphEnd = 0;
};

struct RunGlyph {
  ShapedGlyph glyph;
  std::size_t charIndex = 0;
};

struct Item {
  Font* font = nullptr;
  int pixelSize = 0;
  ShapedGlyph glyph;
  std::uint32_t source = 0;
  std::uint32_t color = 0;
  bool ownColor = false;
};

struct Line {
  std::size_t first = 0;
  std::size_t end = 0;
  float width = 0;
  float ascender = 0;
  float height = 0;
  bool rightToLeft = false;
};

// Working memory of layouts, shared by all labels (layout happens on the main thread only).
struct Scratch {
  std::vector<Span> spans;
  std::string plain;
  std::vector<std::uint32_t> spanOfByte;
  std::vector<Item> items;
  std::vector<Line> lines;
  std::vector<ShapedGlyph> shaped;
  std::vector<Char> chars;
  std::vector<char32_t> codePoints;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiBracketType> brackets;
  std::vector<FriBidiLevel> levels;
  std::vector<char> breaks;
  std::vector<Run> runs;
  std::vector<RunGlyph> runGlyphs;
  std::vector<std::size_t> order;
  std::vector<char32_t> missing;
  std::vector<Font*> spanFonts;
  std::vector<int> spanPixels;
};
// The vectors keep their capacity between layouts. Items and lines are overwritten by the next
// ShapeAndBreak, so a caller has to use them before that.
Scratch& Work() {
  static Scratch s;
  return s;
}

// Decodes one UTF-8 sequence at i; a malformed byte reads as U+FFFD and is skipped alone.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  const int length = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = length == 1 ? b0 : b0 & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((b >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

bool IsWhitespace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0; }
// Characters drawn as nothing, which no font needs to have.
bool IsInvisible(char32_t cp) {
  return cp < 0x20 || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}
bool IsSharedScript(hb_script_t script) {
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// The fonts a span tries in order: its own styled face, then the fallbacks (their bold face
// for bold text).
Font* PickFont(char32_t cp, Font* own, bool bold, Font* previous) {
  if (previous && previous->HasGlyph(cp)) return previous;
  if (own->HasGlyph(cp)) return own;
  for (const FallbackFace& face : FallbackFonts()) {
    Font* fallback = bold ? Font::Get(face.bold) : nullptr;
    if (!fallback) fallback = Font::Get(face.regular);
    if (fallback && fallback->HasGlyph(cp)) return fallback;
  }
  return nullptr;
}

// Lays out one paragraph (no line feeds) of s.plain from byte begin to stop, appending its
// lines and their glyphs in visual order. A bold label takes the fallbacks' bold faces.
void LayoutParagraph(std::size_t begin, std::size_t stop, const std::vector<Span>& spans,
                     const std::vector<Font*>& spanFonts, const std::vector<int>& spanPixels, bool boldLabel, bool wrap,
                     float width, Scratch& s) {
  const std::string_view paragraph = std::string_view(s.plain).substr(begin, stop - begin);
  s.chars.clear();
  s.codePoints.clear();
  for (std::size_t i = 0; i < paragraph.size();) {
    Char c;
    c.byte = static_cast<std::uint32_t>(i);
    c.span = s.spanOfByte[begin + i];
    c.cp = DecodeUtf8(paragraph, i);
    s.chars.push_back(c);
    s.codePoints.push_back(c.cp);
  }
  const std::size_t n = s.chars.size();
  bool rightToLeft = false;
  if (n > 0) {
    // Bidi levels (the Unicode bidi algorithm, direction from the first strong letter).
    s.types.resize(n);
    s.brackets.resize(n);
    s.levels.assign(n, 0);
    const auto* cps = reinterpret_cast<const FriBidiChar*>(s.codePoints.data());
    fribidi_get_bidi_types(cps, static_cast<FriBidiStrIndex>(n), s.types.data());
    fribidi_get_bracket_types(cps, static_cast<FriBidiStrIndex>(n), s.types.data(), s.brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(s.types.data(), s.brackets.data(), static_cast<FriBidiStrIndex>(n),
                                            &direction, s.levels.data()) == 0)
      s.levels.assign(n, 0);
    rightToLeft = FRIBIDI_IS_RTL(direction);
    // Break opportunities by the Unicode line breaking rules.
    s.breaks.resize(n);
    static_assert(sizeof(char32_t) == sizeof(utf32_t));
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(s.codePoints.data()), n, nullptr, s.breaks.data());
    // Scripts: shared characters (spaces, digits, marks) take their neighbours' script.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    hb_script_t last = HB_SCRIPT_COMMON;
    for (std::size_t i = 0; i < n; ++i) {
      Char& c = s.chars[i];
      c.level = s.levels[i];
      c.breakAfter = s.breaks[i];
      c.script = hb_unicode_script(unicode, c.cp);
      if (IsSharedScript(c.script))
        c.script = last;
      else
        last = c.script;
    }
    for (std::size_t i = n; i-- > 0;) {
      if (!IsSharedScript(s.chars[i].script))
        last = s.chars[i].script;
      else
        s.chars[i].script = last;
    }
    // Fonts: the span's own font, else the first of the chain that has the character; a
    // shared character stays with the font before it when that font has it.
    for (std::size_t i = 0; i < n; ++i) {
      Char& c = s.chars[i];
      const Span& span = spans[c.span];
      Font* own = spanFonts[c.span];
      Font* previous = i > 0 && s.chars[i - 1].span == c.span ? s.chars[i - 1].font : nullptr;
      const hb_script_t script = hb_unicode_script(unicode, c.cp);
      if (IsInvisible(c.cp)) {
        c.font = previous ? previous : own;
        continue;
      }
      c.font = PickFont(c.cp, own, span.bold || boldLabel, IsSharedScript(script) ? previous : nullptr);
      if (!c.font) {
        c.font = own;  // draws the font's missing-glyph box
        if (std::find(s.missing.begin(), s.missing.end(), c.cp) == s.missing.end()) s.missing.push_back(c.cp);
      }
    }
  }
  // Runs, each shaped on its own with the paragraph around it as context.
  s.runs.clear();
  s.runGlyphs.clear();
  for (std::size_t i = 0; i < n;) {
    Run run;
    run.first = i;
    const Char& head = s.chars[i];
    while (i < n && s.chars[i].span == head.span && s.chars[i].level == head.level &&
           s.chars[i].script == head.script && s.chars[i].font == head.font)
      ++i;
    run.end = i;
    const std::size_t startByte = s.chars[run.first].byte;
    const std::size_t endByte = run.end < n ? s.chars[run.end].byte : paragraph.size();
    s.shaped.clear();
    head.font->ShapeRun(paragraph, startByte, endByte - startByte, spanPixels[head.span], (head.level & 1) != 0,
                        static_cast<std::uint32_t>(head.script), s.shaped);
    run.glyphFirst = s.runGlyphs.size();
    for (const ShapedGlyph& g : s.shaped) {
      // The character a glyph's cluster starts at (clusters are byte offsets).
      std::size_t ci = run.first;
      while (ci + 1 < run.end && s.chars[ci + 1].byte <= g.cluster) ++ci;
      s.chars[ci].advance += g.advance;
      s.runGlyphs.push_back({g, ci});
    }
    run.glyphEnd = s.runGlyphs.size();
    s.runs.push_back(run);
  }
  // Greedy filling: a line ends at the last break opportunity before it overflows; a word
  // longer than the width stays whole on its own line.
  auto emitLine = [&](std::size_t first, std::size_t end) {
    std::size_t visibleEnd = end;
    while (visibleEnd > first && IsWhitespace(s.chars[visibleEnd - 1].cp)) --visibleEnd;
    Line line;
    line.first = s.items.size();
    line.rightToLeft = rightToLeft;
    // Runs in visual order: reverse every sequence at or above each level, highest first.
    s.order.clear();
    FriBidiLevel highest = 0, lowestOdd = 255;
    for (std::size_t r = 0; r < s.runs.size(); ++r) {
      const Run& run = s.runs[r];
      if (run.end <= first || run.first >= visibleEnd) continue;
      s.order.push_back(r);
      const FriBidiLevel level = s.chars[run.first].level;
      highest = std::max(highest, level);
      if (level & 1) lowestOdd = std::min(lowestOdd, level);
    }
    for (FriBidiLevel level = highest; level >= lowestOdd && level > 0; --level) {
      for (std::size_t k = 0; k < s.order.size();) {
        if (s.chars[s.runs[s.order[k]].first].level < level) {
          ++k;
          continue;
        }
        std::size_t e = k;
        while (e < s.order.size() && s.chars[s.runs[s.order[e]].first].level >= level) ++e;
        std::reverse(s.order.begin() + static_cast<std::ptrdiff_t>(k),
                     s.order.begin() + static_cast<std::ptrdiff_t>(e));
        k = e;
      }
    }
    for (std::size_t r : s.order) {
      const Run& run = s.runs[r];
      const Char& head = s.chars[run.first];
      const Span& span = spans[head.span];
      for (std::size_t g = run.glyphFirst; g < run.glyphEnd; ++g) {
        const RunGlyph& rg = s.runGlyphs[g];
        if (rg.charIndex < first || rg.charIndex >= visibleEnd) continue;
        Item item;
        item.font = head.font;
        item.pixelSize = spanPixels[head.span];
        item.glyph = rg.glyph;
        item.source = static_cast<std::uint32_t>(begin + s.chars[rg.charIndex].byte);
        item.color = span.color ? Graphic::Pack(*span.color) : 0;
        item.ownColor = span.color.has_value();
        line.width += rg.glyph.advance;
        s.items.push_back(item);
      }
    }
    line.end = s.items.size();
    float ascender = 0, height = 0;
    for (std::size_t i = first; i < end; ++i) {
      const Char& c = s.chars[i];
      ascender = std::max(ascender, c.font->Ascender(spanPixels[c.span]));
      height = std::max(height, c.font->LineHeight(spanPixels[c.span]));
    }
    line.ascender = ascender;
    line.height = height;
    s.lines.push_back(line);
  };
  std::size_t lineStart = 0;
  std::size_t lastBreak = SIZE_MAX;
  float x = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Char& c = s.chars[i];
    x += c.advance;
    if (wrap && x > width && !IsWhitespace(c.cp) && lastBreak != SIZE_MAX) {
      emitLine(lineStart, lastBreak + 1);
      lineStart = lastBreak + 1;
      lastBreak = SIZE_MAX;
      x = 0;
      for (std::size_t j = lineStart; j <= i; ++j) x += s.chars[j].advance;
    }
    if (c.breakAfter == LINEBREAK_MUSTBREAK && i + 1 < n) {
      emitLine(lineStart, i + 1);
      lineStart = i + 1;
      lastBreak = SIZE_MAX;
      x = 0;
    } else if (c.breakAfter == LINEBREAK_ALLOWBREAK) {
      lastBreak = i;
    }
  }
  emitLine(lineStart, n);
}

// Shapes the spans at a label size and breaks the lines; returns the block's size.
Vec2 ShapeAndBreak(const std::vector<Span>& spans, const std::string& fontPath, int size, float scale, bool wrap,
                   float width, float lineSpacing, Scratch& s) {
  s.items.clear();
  s.lines.clear();
  s.missing.clear();
  static const bool breakTablesReady = (init_linebreak(), true);
  (void)breakTablesReady;
  Font* base = Font::Get(fontPath);
  if (!base) return {0, 0};
  const int basePixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
  std::vector<Font*>& spanFonts = s.spanFonts;
  std::vector<int>& spanPixels = s.spanPixels;
  spanFonts.clear();
  spanPixels.clear();
  s.plain.clear();
  s.spanOfByte.clear();
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const Span& span = spans[k];
    Font* font = base;
    if (span.bold || span.italic)
      if (Font* styled = Font::Get(StyledFontPath(fontPath, span.bold, span.italic))) font = styled;
    spanFonts.push_back(font);
    spanPixels.push_back(
        span.size > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(span.size) * scale))) : basePixels);
    s.plain += span.text;
    s.spanOfByte.insert(s.spanOfByte.end(), span.text.size(), static_cast<std::uint32_t>(k));
  }
  std::size_t begin = 0;
  while (true) {
    const std::size_t nl = s.plain.find('\n', begin);
    const std::size_t stop = nl == std::string::npos ? s.plain.size() : nl;
    LayoutParagraph(begin, stop, spans, spanFonts, spanPixels, fontPath.find("-Bold") != std::string::npos, wrap, width,
                    s);
    if (nl == std::string::npos) break;
    begin = nl + 1;
  }
  Vec2 block{0, 0};
  for (Line& line : s.lines) {
    if (line.height == 0) {
      line.ascender = base->Ascender(basePixels);
      line.height = base->LineHeight(basePixels);
    }
    line.height *= lineSpacing;
    block.x = std::max(block.x, line.width);
    block.y += line.height;
  }
  return block;
}

}  // namespace

namespace {
// The players' text size, kept in the engine context like every other setting of a game.
struct TextSizeScale {
  float scale = 1;
};
float& SizeScaleOf() { return EngineContext::Current().Get<TextSizeScale>().scale; }
Text::FitReporter& Reporter() {
  static Text::FitReporter reporter;
  return reporter;
}
}  // namespace

void Text::SetSizeScale(float scale) { SizeScaleOf() = scale > 0 ? scale : 1; }
float Text::SizeScale() { return SizeScaleOf(); }
void Text::SetFitReporter(FitReporter reporter) { Reporter() = std::move(reporter); }

void Text::ReportMissing(const std::vector<char32_t>& missing) {
  std::string list;
  for (char32_t cp : missing) {
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), cp) != reportedMissing_.end()) continue;
    reportedMissing_.push_back(cp);
    char code[16];
    std::snprintf(code, sizeof code, " U+%04X", static_cast<unsigned>(cp));
    list += code;
  }
  if (!list.empty()) Log::Warning("Label \"" + Name() + "\" has characters no font draws, shown as boxes:" + list);
}

void Text::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
}

bool Text::Raycast(Vec2 /*screenPoint*/) const { return true; }

void Text::Layout(const Rect& rect, float scale) {
  if (text_ == shapedText_ && font == shapedFont_ && fontSize == shapedFontSize_ && scale == shapedScale_ &&
      rect.width == shapedWidth_ && rect.height == shapedHeight_ && wrap == shapedWrap_ && bestFit == shapedBestFit_ &&
      bestFitMinSize == shapedMinSize_ && maxLines == shapedMaxLines_ && alignment == shapedAlignment_ &&
      verticalAlignment == shapedVertical_ && lineSpacing == shapedLineSpacing_ && SizeScaleOf() == shapedSizeScale_)
    return;
  shapedSizeScale_ = SizeScaleOf();
  shapedText_ = text_;
  shapedFont_ = font;
  shapedFontSize_ = fontSize;
  shapedScale_ = scale;
  shapedWidth_ = rect.width;
  shapedHeight_ = rect.height;
  shapedWrap_ = wrap;
  shapedBestFit_ = bestFit;
  shapedMinSize_ = bestFitMinSize;
  shapedMaxLines_ = maxLines;
  shapedAlignment_ = alignment;
  shapedVertical_ = verticalAlignment;
  shapedLineSpacing_ = lineSpacing;
  ++shapeCount_;
  glyphs_.clear();
  layoutWidth_ = 0;

  Scratch& s = Work();
  ParseSpans(text_, richText(), s.spans);
  const float sizeScale = SizeScaleOf();
  const auto scaled = [sizeScale](int layoutSize) { return static_cast<int>(std::lround(layoutSize * sizeScale)); };
  int size = std::max(1, scaled(fontSize));
  Vec2 block = ShapeAndBreak(s.spans, font, size, scale, wrap, rect.width, lineSpacing, s);
  // Read right after a shaping, whose lines are the scratch's.
  const auto fits = [&](Vec2 b) {
    return b.x <= rect.width + 0.5f && b.y <= rect.height + 0.5f &&
           (maxLines <= 0 || s.lines.size() <= static_cast<std::size_t>(maxLines));
  };
  if (bestFit && !fits(block)) {
    // The largest size that fits, found by halving the range of sizes. The text scale raises
    // the size a label starts from, not the floor it may shrink to: that floor is already the
    // smallest readable size, and a larger one would push long texts out of their boxes.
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
  ReportMissing(s.missing);
  missing_ = s.missing;
  overflows_ = !fits(block);
  usedPixelSize_ = static_cast<float>(size) * scale;
  layoutWidth_ = block.x;
  layoutHeight_ = block.y;
  lineCount_ = static_cast<int>(s.lines.size());

  float y = verticalAlignment == TextVerticalAlignment::Top      ? 0
            : verticalAlignment == TextVerticalAlignment::Bottom ? rect.height - block.y
                                                                 : (rect.height - block.y) * 0.5f;
  for (const Line& line : s.lines) {
    // A right-to-left paragraph starts at the right: its left and right alignments swap.
    TextAlignment align = alignment;
    if (line.rightToLeft && align != TextAlignment::Center)
      align = align == TextAlignment::Left ? TextAlignment::Right : TextAlignment::Left;
    float x = align == TextAlignment::Left    ? 0
              : align == TextAlignment::Right ? rect.width - line.width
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
        p.source = it.source;
        glyphs_.push_back(p);
      }
      x += it.glyph.advance;
    }
    y += line.height;
  }
  // Ink past the rectangle; a little is the font's own (accents above capitals, descenders).
  const float tolerance = kClipTolerance * usedPixelSize_;
  clipped_ = false;
  for (const PlacedGlyph& g : glyphs_)
    if (g.x0 < -tolerance || g.y0 < -tolerance || g.x1 > rect.width + tolerance || g.y1 > rect.height + tolerance) {
      clipped_ = true;
      break;
    }
  if ((overflows_ || clipped_) && Reporter() && reportedFit_ != text_) {
    reportedFit_ = text_;
    Reporter()(*this, overflows_, clipped_);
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
