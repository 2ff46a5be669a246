// Text: the basic label. It shapes its string with the font (kerning, ligatures), lays the
// lines out in its rectangle and draws the glyphs from the shared atlas; it shapes again only
// when its text, size, font or rectangle width changes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextStyle.h"

namespace engine {

/// One glyph placed in a laid-out label, relative to the rectangle's top-left corner, in
/// screen pixels (y down).
struct PlacedGlyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  std::uint32_t color = 0xffffffff;
  /// Whether color replaces the label's colour (a rich-text colour tag).
  bool ownColor = false;
  /// Byte offset of the glyph's text in the label's string (tags left out).
  std::uint32_t source = 0;
};

class Text : public Graphic {
 public:
  /// Size in layout units (scaled by the canvas).
  int fontSize = 40;
  TextAlignment alignment = TextAlignment::Left;
  TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
  /// Breaks lines at spaces to fit the width; otherwise only at line feeds.
  bool wrap = true;
  /// Shrinks the size, down to bestFitMinSize, until the text fits the rectangle.
  bool bestFit = false;
  int bestFitMinSize = 10;
  /// With bestFit, a size fits only in at most this many lines (0: any number), so a long
  /// text breaks into a second line before it shrinks, but not into a third.
  int maxLines = 0;
  /// The font file in the content folder; its bold face is found by the "-Bold" suffix.
  std::string font = "fonts/DejaVuSans.ttf";
  float lineSpacing = 1;
  /// A border of outlineWidth layout units drawn around every glyph in outlineColor; none at 0.
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;
  /// The shared look: when set, its font, sizes, colour, alignments and outline replace the
  /// label's own once loaded (or at SetStyle), so labels of one style cannot drift apart.
  Ref<TextStyle> style;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("text", text_);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("verticalAlignment", verticalAlignment);
    v("wrap", wrap);
    v("bestFit", bestFit);
    v("bestFitMinSize", bestFitMinSize);
    v("maxLines", maxLines);
    v("font", font);
    v("lineSpacing", lineSpacing);
    v("outlineColor", outlineColor);
    v("outlineWidth", outlineWidth);
    v("style", style);
  }
  /// The loader calls it once the style reference is set.
  void OnRefsResolved() { ApplyStyle(); }
  /// Names a style and takes its look at once (null keeps the label's current look).
  void SetStyle(const TextStyle* value);
  /// Copies the style's look onto the label; nothing without a style.
  void ApplyStyle();

  const std::string& text() const { return text_; }
  void SetText(const std::string& value);

  bool Raycast(Vec2 screenPoint) const override;
  void Populate(UiDrawList& out, const UiDrawContext& context) override;

  /// Lays the label out for a rectangle and scale now if anything changed since the last time.
  void Layout(const Rect& rect, float scale);
  /// The glyphs of the last layout.
  const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
  /// The size in screen pixels the last layout used (after best fit).
  float usedPixelSize() const { return usedPixelSize_; }
  /// Width of the widest line of the last layout, screen pixels.
  float layoutWidth() const { return layoutWidth_; }
  /// Height of the lines of the last layout, screen pixels.
  float layoutHeight() const { return layoutHeight_; }
  /// Lines of the last layout.
  int lineCount() const { return lineCount_; }
  /// How many times this label has been shaped.
  int shapeCount() const { return shapeCount_; }
  /// Whether the tags of rich text are read.
  virtual bool richText() const { return false; }

  /// Whether the last layout's text, at the smallest size best fit allows, is larger than the
  /// rectangle.
  bool overflows() const { return overflows_; }
  /// Whether a glyph of the last layout reaches past the rectangle (its ink cut off by a
  /// clipping parent, or drawn over its neighbours), by more than kClipTolerance of the size.
  bool clipped() const { return clipped_; }
  static constexpr float kClipTolerance = 0.15f;
  /// Characters of the last layout's text that no font draws (shown as boxes).
  const std::vector<char32_t>& missingCharacters() const { return missing_; }

  /// Every label's sizes (fontSize and bestFitMinSize) are multiplied by this, for players who
  /// need larger text: 1, 1.25 or 1.5 in the game. Labels lay out again at their next draw.
  static void SetSizeScale(float scale);
  static float SizeScale();
  /// Called once for each label and text whose layout overflows or is clipped (dev tools log
  /// it); none by default.
  using FitReporter = std::function<void(const Text& label, bool overflows, bool clipped)>;
  static void SetFitReporter(FitReporter reporter);

 protected:
  std::string text_;

 private:
  /// Logs the characters of the text no font has, each once for this label.
  void ReportMissing(const std::vector<char32_t>& missing);
  std::vector<char32_t> reportedMissing_;
  std::vector<PlacedGlyph> glyphs_;
  std::string shapedText_;
  std::string shapedFont_;
  int shapedFontSize_ = -1;
  float shapedScale_ = -1;
  float shapedWidth_ = -1;
  float shapedHeight_ = -1;
  bool shapedWrap_ = false;
  bool shapedBestFit_ = false;
  int shapedMinSize_ = 0;
  int shapedMaxLines_ = 0;
  float layoutHeight_ = 0;
  int lineCount_ = 0;
  TextAlignment shapedAlignment_ = TextAlignment::Left;
  TextVerticalAlignment shapedVertical_ = TextVerticalAlignment::Middle;
  float shapedLineSpacing_ = 1;
  float shapedSizeScale_ = -1;
  float usedPixelSize_ = 0;
  float layoutWidth_ = 0;
  bool overflows_ = false;
  bool clipped_ = false;
  std::vector<char32_t> missing_;
  // The text last reported as not fitting, so a label is reported once per text.
  std::string reportedFit_;
  int shapeCount_ = 0;
};

}  // namespace engine
