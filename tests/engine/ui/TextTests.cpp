// Labels: shaping (kerning, ligatures), line breaking, alignment, best fit, rich-text tags,
// shaping again only when something that changes the result changed, shared styles and the
// outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Scene.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/UiFixture.h"

using namespace engine;

namespace {

float Advance(Font& font, const std::string& text, int px) {
  std::vector<ShapedGlyph> glyphs;
  font.Shape(text, px, glyphs);
  float sum = 0;
  for (const ShapedGlyph& g : glyphs) sum += g.advance;
  return sum;
}

// Distinct glyph rows of a layout: the lines it made.
int LineCount(const Text& t) {
  std::vector<float> tops;
  for (const PlacedGlyph& g : t.glyphs()) {
    const float baselineish = g.y1;
    if (std::none_of(tops.begin(), tops.end(), [&](float y) { return std::abs(y - baselineish) < 8; }))
      tops.push_back(baselineish);
  }
  return static_cast<int>(tops.size());
}

}  // namespace

TEST(Font, ShapingKernsPairsAndFormsLigatures) {
  uitest::UiFixture ui;
  Font* font = Font::Get("fonts/DejaVuSans.ttf");
  ASSERT_NE(font, nullptr);
  std::vector<ShapedGlyph> av;
  font->Shape("AV", 100, av);
  ASSERT_EQ(av.size(), 2u);
  // "A" before "V" moves closer than "A" on its own.
  EXPECT_LT(av[0].advance, Advance(*font, "A", 100) - 2);
  EXPECT_LT(Advance(*font, "AV", 100), Advance(*font, "A", 100) + Advance(*font, "V", 100) - 2);
  // "fi" becomes one glyph, whose text is both letters.
  std::vector<ShapedGlyph> fi;
  font->Shape("fi", 100, fi);
  EXPECT_EQ(fi.size(), 1u);
  // Cyrillic shapes with the same font; clusters are byte offsets (two bytes a letter).
  std::vector<ShapedGlyph> ru;
  font->Shape("Да", 40, ru);
  ASSERT_EQ(ru.size(), 2u);
  EXPECT_EQ(ru[1].cluster, 2u);
  EXPECT_NE(ru[0].glyph, 0u);  // not the missing-glyph box
  // A missing font is reported, not a crash.
  EXPECT_EQ(Font::Get("fonts/NoSuchFont.ttf"), nullptr);
}

TEST(Text, WrapsAtSpacesAlignsAndShrinksToFit) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Text& label = ui.Element<Text>("label", canvas, {0, 0}, {400, 300});
  label.fontSize = 40;
  label.SetText("one two three four five");
  const Rect rect{0, 0, 400, 300};

  label.wrap = false;
  label.Layout(rect, 1);
  EXPECT_EQ(LineCount(label), 1);
  EXPECT_GT(label.layoutWidth(), 400);  // runs past the right edge

  label.wrap = true;
  label.Layout(rect, 1);
  EXPECT_GE(LineCount(label), 2);
  EXPECT_LE(label.layoutWidth(), 400);
  for (const PlacedGlyph& g : label.glyphs()) EXPECT_LE(g.x1, 401);

  // Alignment moves the line inside the rectangle.
  label.SetText("Hi");
  auto leftEdge = [&] {
    float x = 1e9f;
    for (const PlacedGlyph& g : label.glyphs()) x = std::min(x, g.x0);
    return x;
  };
  label.alignment = TextAlignment::Left;
  label.Layout(rect, 1);
  const float left = leftEdge();
  label.alignment = TextAlignment::Center;
  label.Layout(rect, 1);
  const float centre = leftEdge();
  label.alignment = TextAlignment::Right;
  label.Layout(rect, 1);
  const float right = leftEdge();
  EXPECT_LT(left, 5);
  EXPECT_NEAR(centre - left, (400 - label.layoutWidth()) / 2, 2);
  EXPECT_NEAR(right - left, 400 - label.layoutWidth(), 2);

  // Best fit: a long translation shrinks until it fits, but not below the minimum.
  label.SetText("Ein ziemlich langer Satz, der nie in eine Zeile passt");
  label.wrap = false;
  label.bestFit = true;
  label.bestFitMinSize = 8;
  label.Layout(rect, 1);
  EXPECT_LT(label.usedPixelSize(), 40);
  EXPECT_LE(label.layoutWidth(), 400.5f);
  label.bestFitMinSize = 30;
  label.Layout(rect, 1);
  EXPECT_EQ(label.usedPixelSize(), 30);
  // Text that fits keeps its size; sizes scale with the canvas.
  label.SetText("OK");
  label.Layout(rect, 2);
  EXPECT_EQ(label.usedPixelSize(), 80);
}

TEST(Text, BestFitWithALineLimitBreaksIntoASecondLineBeforeShrinkingButNeverIntoAThird) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Text& label = ui.Element<Text>("label", canvas, {0, 0}, {400, 200});
  label.fontSize = 40;
  label.bestFit = true;
  label.bestFitMinSize = 8;
  label.wrap = true;
  const Rect box{0, 0, 400, 110};  // room for two lines at 40
  label.SetText("Gedrückt halten, um die Zeit zu verlangsamen");
  label.maxLines = 2;
  label.Layout(box, 1);
  EXPECT_EQ(label.lineCount(), 2);
  const float twoLines = label.usedPixelSize();
  EXPECT_GE(twoLines, 30) << "two lines keep it near its size";
  EXPECT_LE(label.layoutHeight(), 110.5f);
  label.maxLines = 1;
  label.Layout(box, 1);
  EXPECT_EQ(label.lineCount(), 1);
  EXPECT_LT(label.usedPixelSize(), twoLines) << "on one line it has to shrink";
  // A text that more lines would hold at full size still keeps to two, smaller.
  label.maxLines = 0;
  label.SetText("Gedrückt halten, um die Zeit zu verlangsamen, wieder und wieder und wieder");
  label.Layout({0, 0, 400, 200}, 1);
  EXPECT_GT(label.lineCount(), 2) << "without a limit";
  const float unlimited = label.usedPixelSize();
  label.maxLines = 2;
  label.Layout({0, 0, 400, 200}, 1);
  EXPECT_EQ(label.lineCount(), 2);
  EXPECT_LT(label.usedPixelSize(), unlimited);
}

TEST(Text, TheSizeScaleEnlargesEveryLabelAndAFitReportComesOncePerText) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Text& label = ui.Element<Text>("label", canvas, {0, 0}, {400, 60});
  label.fontSize = 40;
  label.bestFit = true;
  label.bestFitMinSize = 30;
  label.wrap = false;
  label.SetText("Wide");
  const Rect rect{0, 0, 400, 60};
  std::vector<std::string> reports;
  Text::SetFitReporter([&](const Text& l, bool overflows, bool clipped) {
    reports.push_back(l.text() + (overflows ? " overflows" : "") + (clipped ? " clipped" : ""));
  });
  label.Layout(rect, 1);
  EXPECT_EQ(label.usedPixelSize(), 40);
  // Larger text: the size grows and the label lays out again; best fit's smallest size stays
  // the smallest readable one.
  Text::SetSizeScale(1.25f);
  label.Layout(rect, 1);
  EXPECT_EQ(label.usedPixelSize(), 50);
  EXPECT_FALSE(label.overflows());
  EXPECT_TRUE(reports.empty());
  // A text that cannot fit even at the smallest size is reported, once for that text.
  label.SetText("A sentence far too long for its box");
  label.Layout(rect, 1);
  EXPECT_TRUE(label.overflows());
  EXPECT_TRUE(label.clipped()) << "its ink runs past the box";
  EXPECT_EQ(label.usedPixelSize(), 30) << "shrunk to the floor, which the scale does not raise";
  label.Layout(Rect{0, 0, 401, 60}, 1);
  EXPECT_EQ(reports, (std::vector<std::string>{"A sentence far too long for its box overflows clipped"}));
  Text::SetSizeScale(1);
  label.Layout(rect, 1);
  EXPECT_EQ(label.usedPixelSize(), 30);
  Text::SetFitReporter(nullptr);
}

TEST(Text, ShapesAgainOnlyWhenItsTextSizeOrFontChanges) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Text& label = ui.Element<Text>("label", canvas, {0, 0}, {400, 100});
  label.SetText("Score 10");
  UiDrawList list;
  const UiDrawContext context{{0, 0, 400, 100}, 1, 1};
  label.Populate(list, context);
  const int first = label.shapeCount();
  const std::size_t quads = list.indices.size();
  for (int i = 0; i < 5; ++i) label.Populate(list, context);
  EXPECT_EQ(label.shapeCount(), first);
  EXPECT_EQ(list.indices.size(), quads * 6);  // drawn every time from the cache

  label.SetText("Score 10");  // same text
  label.Populate(list, context);
  EXPECT_EQ(label.shapeCount(), first);
  label.SetText("Score 11");
  label.Populate(list, context);
  EXPECT_EQ(label.shapeCount(), first + 1);
  label.fontSize = 20;
  label.Populate(list, context);
  EXPECT_EQ(label.shapeCount(), first + 2);
  label.font = "fonts/DejaVuSans-Bold.ttf";
  label.Populate(list, context);
  EXPECT_EQ(label.shapeCount(), first + 3);
}

TEST(RichText, TagsSetBoldColourAndSizeAndUnknownTagsShowAsWritten) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  RichText& rich = ui.Element<RichText>("rich", canvas, {0, 0}, {1000, 200});
  Text& plain = ui.Element<Text>("plain", canvas, {0, 0}, {1000, 200});
  rich.wrap = plain.wrap = false;
  const Rect rect{0, 0, 1000, 200};

  plain.SetText("Hello");
  plain.Layout(rect, 1);
  rich.SetText("<b>Hello</b>");
  rich.Layout(rect, 1);
  EXPECT_EQ(rich.glyphs().size(), plain.glyphs().size());  // the tags are not drawn
  EXPECT_GT(rich.layoutWidth(), plain.layoutWidth());      // bold is wider

  rich.SetText("a<color=#FF0000>b</color>c");
  rich.Layout(rect, 1);
  ASSERT_EQ(rich.glyphs().size(), 3u);
  EXPECT_FALSE(rich.glyphs()[0].ownColor);
  EXPECT_TRUE(rich.glyphs()[1].ownColor);
  EXPECT_EQ(rich.glyphs()[1].color, 0xff0000ffu);
  EXPECT_FALSE(rich.glyphs()[2].ownColor);

  rich.SetText("<size=80>X</size>X");
  rich.Layout(rect, 1);
  ASSERT_EQ(rich.glyphs().size(), 2u);
  EXPECT_GT(rich.glyphs()[0].y1 - rich.glyphs()[0].y0, 1.5f * (rich.glyphs()[1].y1 - rich.glyphs()[1].y0));

  // A plain label shows tags as text; a rich one shows tags it does not know.
  plain.SetText("<b>x");
  plain.Layout(rect, 1);
  EXPECT_EQ(plain.glyphs().size(), 4u);
  rich.SetText("<blink>x</i>");
  rich.Layout(rect, 1);
  EXPECT_EQ(rich.glyphs().size(), 12u);
}

namespace {

// The label's drawn glyphs from left to right, as byte offsets into its text.
std::vector<std::uint32_t> VisualSources(const Text& t) {
  std::vector<PlacedGlyph> glyphs = t.glyphs();
  std::stable_sort(glyphs.begin(), glyphs.end(), [](const PlacedGlyph& a, const PlacedGlyph& b) {
    return std::abs(a.y1 - b.y1) < 8 ? a.x0 < b.x0 : a.y1 < b.y1;
  });
  std::vector<std::uint32_t> out;
  for (const PlacedGlyph& g : glyphs) out.push_back(g.source);
  return out;
}

const PlacedGlyph* GlyphOf(const Text& t, std::uint32_t source) {
  for (const PlacedGlyph& g : t.glyphs())
    if (g.source == source) return &g;
  return nullptr;
}

}  // namespace

TEST(TextBidi, MixedStringDrawsInVisualOrderAndKeepsItsLogicalText) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Text& label = ui.Element<Text>("label", canvas, {0, 0}, {800, 100});
  label.wrap = false;
  const std::string text = "רמה 45 Level 67";  // Hebrew letters are two bytes each
  label.SetText(text);
  label.Layout({0, 0, 800, 100}, 1);
  EXPECT_EQ(label.text(), text);
  // A right-to-left paragraph: "Level 67", then "45", then the Hebrew word read from the right.
  const std::vector<std::uint32_t> expected{10, 11, 12, 13, 14, 16, 17, 7, 8, 4, 2, 0};
  EXPECT_EQ(VisualSources(label), expected);
}

TEST(TextBidi, DigitsInsideArabicReadLeftToRightAndTheLineStartsAtTheRight) {
  uitest::UiFixture ui;
  testsupport::LogCapture log;
  GameObject& canvas = ui.Canvas("canvas");
  Text& label = ui.Element<Text>("label", canvas, {0, 0}, {800, 100});
  label.wrap = false;
  label.alignment = TextAlignment::Left;
  const std::string word = "المستوى";
  label.SetText(word + " 128");
  label.Layout({0, 0, 800, 100}, 1);
  const auto digit = [&](std::size_t k) { return GlyphOf(label, static_cast<std::uint32_t>(word.size() + 1 + k)); };
  ASSERT_TRUE(digit(0) && digit(1) && digit(2));
  EXPECT_LT(digit(0)->x0, digit(1)->x0);
  EXPECT_LT(digit(1)->x0, digit(2)->x0);
  // The number stands left of the Arabic word, which ends at the right edge: a left-aligned
  // right-to-left line is aligned at its start, the right.
  float rightmost = 0;
  for (const PlacedGlyph& g : label.glyphs()) {
    if (g.source < word.size()) EXPECT_GT(g.x0, digit(2)->x1);
    rightmost = std::max(rightmost, g.x1);
  }
  EXPECT_GT(rightmost, 780);
  // Arabic letters come from the Arabic face: none is the missing-glyph box.
  EXPECT_FALSE(log.Contains("no font draws"));
}

TEST(TextFallback, ScriptsDejaVuLacksDrawFromTheChainAndMissingOnesAreLoggedOncePerLabel) {
  uitest::UiFixture ui;
  testsupport::LogCapture log;
  GameObject& canvas = ui.Canvas("canvas");
  Text& label = ui.Element<Text>("label", canvas, {0, 0}, {900, 100});
  label.wrap = false;
  // Latin, Japanese, Korean, Chinese and Devanagari in one label.
  label.SetText("Go スタート 시작 开始 खेलें");
  label.Layout({0, 0, 900, 100}, 1);
  EXPECT_FALSE(log.Contains("no font draws")) << (log.entries.empty() ? "" : log.entries[0].message);
  int japanese = 0;
  for (std::uint32_t src : VisualSources(label))
    if (src >= 3 && src < 3 + 15) ++japanese;
  EXPECT_EQ(japanese, 5);  // five kana, five glyphs, drawn left to right
  // A character no face has: one box, one log line naming it, not repeated by a new layout.
  label.SetText("A\u0E01B");  // a Thai letter
  label.Layout({0, 0, 900, 100}, 1);
  label.Layout({0, 0, 700, 100}, 1);
  label.fontSize = 20;
  label.Layout({0, 0, 700, 100}, 1);
  EXPECT_EQ(label.glyphs().size(), 3u);
  int lines = 0;
  for (const auto& e : log.entries)
    if (e.message.find("U+0E01") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  Text& other = ui.Element<Text>("other", canvas, {0, 0}, {900, 100});
  other.SetText("\u0E01");
  other.Layout({0, 0, 900, 100}, 1);
  EXPECT_TRUE(log.Contains("Label \"other\""));
}

TEST(TextBreaking, JapaneseWrapsBetweenCharactersWordsStayWholeAndBestFitStillFits) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Text& label = ui.Element<Text>("label", canvas, {0, 0}, {200, 400});
  label.fontSize = 40;
  const std::string japanese = "動画を見て復活して";  // no spaces: nine characters
  label.SetText(japanese);
  label.Layout({0, 0, 200, 400}, 1);
  EXPECT_GE(LineCount(label), 2);
  EXPECT_LE(label.layoutWidth(), 200);
  for (const PlacedGlyph& g : label.glyphs()) EXPECT_LE(g.x1, 201);
  // The closing mark of a sentence never starts a line.
  label.SetText("ゲームオーバー。");
  label.Layout({0, 0, 280, 400}, 1);
  const PlacedGlyph* stop = GlyphOf(label, static_cast<std::uint32_t>(std::string("ゲームオーバー").size()));
  ASSERT_NE(stop, nullptr);
  EXPECT_GT(stop->x0, 10);
  // A Latin word longer than the line is not cut inside.
  label.SetText("Unbreakable");
  label.Layout({0, 0, 60, 400}, 1);
  EXPECT_EQ(LineCount(label), 1);
  // Best fit shrinks a long Japanese text until it fits its box.
  label.bestFit = true;
  label.bestFitMinSize = 8;
  label.SetText(japanese + japanese + japanese);
  label.Layout({0, 0, 200, 100}, 1);
  EXPECT_LT(label.usedPixelSize(), 40);
  EXPECT_LE(label.layoutWidth(), 200.5f);
  for (const PlacedGlyph& g : label.glyphs()) EXPECT_LE(g.y1, 101);
}

TEST(TextStyle, ALabelNamingAStyleTakesItsLookWhenLoadedAndAnInstanceMayNameAnother) {
  RegisterEngineTypes();
  testsupport::TempDir content;
  content.Write("styles/Big.json",
                R"({"$type": "TextStyle", "font": "fonts/DejaVuSans-Bold.ttf", "fontSize": 90, "bestFitMinSize": 45,)"
                R"( "color": "#FFD23F", "alignment": 2, "verticalAlignment": 0, "outlineColor": "#102030",)"
                R"( "outlineWidth": 3})");
  content.Write("styles/Small.json", R"({"$type": "TextStyle", "fontSize": 30})");
  // The label's own size gives way to its style's.
  content.Write("templates/Label.json", R"({"name": "Label", "components": [{"$type": "RectTransform"},
    {"$type": "Text", "$id": "text", "style": "styles/Big.json", "fontSize": 12, "text": "Hi"}]})");
  content.Write("scenes/s.json", R"({"objects": [{"$template": "templates/Label.json", "name": "A"},
    {"$template": "templates/Label.json", "name": "B", "overrides": {"text": {"style": "styles/Small.json"}}}]})");
  AssetDatabase db(content.Path());
  Scene scene;
  std::string error;
  ASSERT_TRUE(db.LoadScene("scenes/s.json", scene, &error)) << error;
  const Text* a = scene.Find("A")->GetComponent<Text>();
  EXPECT_EQ(a->font, "fonts/DejaVuSans-Bold.ttf");
  EXPECT_EQ(a->fontSize, 90);
  EXPECT_EQ(a->bestFitMinSize, 45);
  EXPECT_NEAR(a->color.r, 1.0f, 1e-3f);
  EXPECT_NEAR(a->color.b, 0x3F / 255.0f, 1e-3f);
  EXPECT_EQ(a->alignment, TextAlignment::Right);
  EXPECT_EQ(a->verticalAlignment, TextVerticalAlignment::Top);
  EXPECT_NEAR(a->outlineColor.g, 0x20 / 255.0f, 1e-3f);
  EXPECT_EQ(a->outlineWidth, 3.0f);
  EXPECT_EQ(a->text(), "Hi") << "the text stays the label's own";
  const Text* b = scene.Find("B")->GetComponent<Text>();
  EXPECT_EQ(b->fontSize, 30);
  EXPECT_EQ(b->font, "fonts/DejaVuSans.ttf") << "a style sets every field of the look, defaults included";
  EXPECT_EQ(b->outlineWidth, 0.0f);
}

TEST(Text, AnOutlineDrawsEveryGlyphAtEightOffsetsUnderTheGlyphs) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Text& label = ui.Element<Text>("label", canvas, {0, 0}, {400, 100});
  label.SetText("AB");
  label.color = Color{1, 1, 1, 0.5f};
  const UiDrawContext context{{0, 0, 400, 100}, 1.5f, 1};
  UiDrawList plain;
  label.Populate(plain, context);
  const std::size_t glyphQuads = plain.vertices.size() / 4;
  ASSERT_EQ(glyphQuads, 2u);

  label.outlineWidth = 2;  // 3 pixels at 1.5 pixels a unit
  label.outlineColor = Color{1, 0, 0, 1};
  UiDrawList outlined;
  label.Populate(outlined, context);
  ASSERT_EQ(outlined.vertices.size(), plain.vertices.size() * 9);
  std::vector<std::pair<float, float>> offsets;
  for (std::size_t q = 0; q < glyphQuads * 8; ++q) {
    const UiVertex& v = outlined.vertices[q * 4];
    const UiVertex& glyph = plain.vertices[(q % glyphQuads) * 4];
    EXPECT_EQ(v.color, 0x800000ffu) << "red, with the label's alpha";
    offsets.emplace_back(v.x - glyph.x, v.y - glyph.y);
  }
  for (auto [dx, dy] : offsets) {
    EXPECT_TRUE(dx == 0 || std::abs(dx) == 3) << dx;
    EXPECT_TRUE(dy == 0 || std::abs(dy) == 3) << dy;
    EXPECT_FALSE(dx == 0 && dy == 0);
  }
  // The glyphs themselves come last, on top, where they were.
  for (std::size_t i = 0; i < plain.vertices.size(); ++i) {
    EXPECT_EQ(outlined.vertices[glyphQuads * 8 * 4 + i].x, plain.vertices[i].x);
    EXPECT_EQ(outlined.vertices[glyphQuads * 8 * 4 + i].color, plain.vertices[i].color);
  }
}
