// The interface's draw list: drawing order across canvases, batching into texture runs (what
// the null backend counts as draw calls), groups' alpha, the geometry of filled images, and one
// layout for drawing, hit testing and the screen rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/TempDir.h"
#include "support/UiFixture.h"

using namespace engine;

namespace {

// A 1 x 1 PNG picture.
const unsigned char kPixelPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                                   0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                   0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
                                   0xda, 0x63, 0xfc, 0xcf, 0xc0, 0x50, 0x0f, 0x00, 0x04, 0x85, 0x01, 0x80, 0x84, 0xa9,
                                   0x8c, 0x21, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Area covered by a list's triangles.
float Area(const UiDrawList& list) {
  float area = 0;
  // Taking the absolute value makes the winding of a triangle irrelevant, and overlapping
  // triangles count twice. Testing i + 2 against the size, not i against size - 2, keeps an empty
  // list from wrapping the unsigned subtraction. A 200 x 100 quad gives two triangles of 10000
  // each, so 20000.
  for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const UiVertex& a = list.vertices[list.indices[i]];
    const UiVertex& b = list.vertices[list.indices[i + 1]];
    const UiVertex& c = list.vertices[list.indices[i + 2]];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

}  // namespace

TEST(UiDraw, TextAndPlainImagesShareOneRunAndSpritesStartNewOnes) {
  uitest::UiFixture ui;
  ui.engine.AddSystem(std::make_unique<UiSystem>());
  RenderSystem& render = ui.engine.AddSystem(std::make_unique<RenderSystem>());
  GameObject& canvas = ui.Canvas("canvas");
  // The panels have no sprite, so they draw with the glyph atlas's texture. That is what lets them
  // and the label after them stay in a single run.
  for (int i = 0; i < 5; ++i) ui.Element<Image>("panel" + std::to_string(i), canvas, {0, i * 100.0f}, {300, 80});
  ui.Element<Text>("label", canvas, {0, 0}, {300, 80}).SetText("Ready");
  ui.engine.Step(1.0f / 60);
  const UiRecord& first = render.BackendAs<NullBackend>()->lastFrame().ui;
  EXPECT_EQ(first.batches, 1);
  EXPECT_EQ(first.textures.front(), &GlyphAtlas::Shared().texture());

  // A sprite in the middle of the order: atlas, sprite, atlas.
  testsupport::TempDir dir;
  {
    // The inner scope closes the stream, so the bytes are on disk before the sprite is loaded.
    // Binary mode keeps the 0x0a bytes of the picture from being translated on platforms that
    // rewrite line ends.
    std::ofstream png(dir.File("box.png"), std::ios::binary);
    png.write(reinterpret_cast<const char*>(kPixelPng), sizeof kPixelPng);
  }
  Image& sprite = ui.Element<Image>("sprite", canvas, {0, 0}, {100, 100});
  // An absolute path, read as it is without a content folder (the font is loaded already).
  ui.WithoutContentFolder();
  sprite.sprite = dir.File("box.png");
  // Index 2 puts the sprite after panel0 and panel1 and before the other panels and the label.
  // Left as the last child it would only end the atlas run, giving two batches instead of three.
  sprite.transform().SetSiblingIndex(2);
  ui.engine.Step(1.0f / 60);
  const UiRecord& second = render.BackendAs<NullBackend>()->lastFrame().ui;
  // This has to be an ASSERT, because the next check indexes the second texture.
  ASSERT_EQ(second.batches, 3);
  EXPECT_NE(second.textures[1], second.textures[0]);
  EXPECT_EQ(render.lastStats().drawCalls, 3);

  // A faded-out group draws nothing of its subtree.
  canvas.AddComponent<CanvasGroup>().alpha = 0;
  ui.engine.Step(1.0f / 60);
  EXPECT_EQ(render.BackendAs<NullBackend>()->lastFrame().ui.batches, 0);
}

TEST(UiDraw, CanvasesDrawLowestSortOrderFirstAndGroupsFadeTheirSubtree) {
  uitest::UiFixture ui;
  GameObject& front = ui.Canvas("front");
  // The front canvas is created first and still has to draw last, so creation order cannot produce
  // the expected result.
  front.GetComponent<Canvas>()->sortingOrder = 3;
  GameObject& back = ui.Canvas("back");
  Image& top = ui.Element<Image>("top", front, {0, 0}, {10, 10});
  top.color = {1, 0, 0, 1};
  ui.Element<Image>("bottom", back, {0, 0}, {10, 10}).color = {0, 0, 1, 1};
  front.AddComponent<CanvasGroup>().alpha = 0.5f;
  UiDrawList list;
  UiSystem::BuildDrawList(ui.engine.scene(), list);
  ASSERT_EQ(list.vertices.size(), 8u);
  // Colours are packed with alpha in the top byte and red in the lowest, so opaque blue is ff ff
  // 00 00. The group's 0.5 multiplies the image's alpha of 1, and 127.5 rounds up to 0x80. Each
  // image is one quad, so the second one starts at vertex 4.
  EXPECT_EQ(list.vertices[0].color, 0xffff0000u);  // blue, opaque, first
  EXPECT_EQ(list.vertices[4].color, 0x800000ffu);  // red at half alpha, over it
}

TEST(UiDraw, FilledImagesCoverTheirShareOfTheRectangle) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Image& image = ui.Element<Image>("gauge", canvas, {0, 0}, {200, 100});
  image.type = ImageType::Filled;
  const UiDrawContext context{{0, 0, 200, 100}, 1, 1};
  struct Case {
    FillMethod method;
    int origin;
    float amount;
  };
  // The rectangle is twice as wide as it is high, so a true 45 degree ray from its centre misses
  // the corners. The 0.625 and 0.375 radial cases therefore hold only if the sweep is measured in
  // proportion to the sides: 0.625 has to cover 12500 of the 20000.
  for (const Case& c :
       {Case{FillMethod::Horizontal, 0, 0.3f}, Case{FillMethod::Horizontal, 1, 0.75f},
        Case{FillMethod::Vertical, 0, 0.5f}, Case{FillMethod::Vertical, 1, 0.1f}, Case{FillMethod::Radial360, 0, 0.25f},
        Case{FillMethod::Radial360, 2, 0.5f}, Case{FillMethod::Radial360, 1, 0.625f},
        Case{FillMethod::Radial360, 3, 0.375f}, Case{FillMethod::Radial360, 0, 1}}) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    // A new list for each case, so that Area does not add up the shapes of earlier cases.
    UiDrawList list;
    image.Populate(list, context);
    // Straight fills cover their share; a radial sweep covers it at every eighth of a turn
    // (the corners and the middles of the sides).
    EXPECT_NEAR(Area(list), 20000 * c.amount, 20) << static_cast<int>(c.method) << " " << c.origin << " " << c.amount;
    // Area alone would accept a shape of the right size that spills over the rectangle, so each
    // vertex is checked against its bounds, with a little room for rounding.
    for (const UiVertex& v : list.vertices) {
      EXPECT_GE(v.x, -0.01f);
      EXPECT_LE(v.x, 200.01f);
      EXPECT_GE(v.y, -0.01f);
      EXPECT_LE(v.y, 100.01f);
    }
  }
  // Horizontal from the right keeps the right edge.
  image.fillMethod = FillMethod::Horizontal;
  image.fillOrigin = 1;
  image.fillAmount = 0.25f;
  UiDrawList list;
  image.Populate(list, context);
  // A quarter of 200 is 50, so the fill spans 150 to 200 and its first vertex lies on the left
  // edge of that strip.
  EXPECT_FLOAT_EQ(list.vertices[0].x, 150);
  image.fillAmount = 0;
  // The list still holds the quarter fill. Without clearing it, the check that a zero amount adds
  // nothing could not pass.
  list.Clear();
  image.Populate(list, context);
  EXPECT_TRUE(list.Empty());
}

TEST(UiLayout, WhatIsDrawnIsWhatIsHitAndWhatTheScreenRectSaysAfterEveryChange) {
  uitest::UiFixture ui(1080, 1920);
  GameObject& canvas = ui.Canvas("canvas");
  Image& panel = ui.Element<Image>("panel", canvas, {100, 200}, {600, 400});
  // The panel lies behind the button. If it took hits, a point the button has left could still
  // return the panel, and the check for no hits would fail.
  panel.raycastTarget = false;
  Image& button = ui.Element<Image>("button", panel.gameObject(), {-50, 30}, {200, 120}, {0.5f, 0.5f}, {0.5f, 0.5f});
  RectTransform& p = *panel.rectTransform();
  RectTransform& b = *button.rectTransform();
  auto* scaler = canvas.GetComponent<CanvasScaler>();

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes add up: each is applied on top of the ones before it, so their order matters. The
  // first changes nothing, to check the starting layout and record it as the first earlier
  // position.
  const std::vector<Change> changes = {
      {"nothing", [] {}},
      {"the button's position",
       [&] {
         b.anchoredPosition = {120, -80};
       }},
      {"the button's size",
       [&] {
         b.sizeDelta = {300, 60};
       }},
      {"the button's pivot",
       [&] {
         b.pivot = {0, 1};
       }},
      {"the button's anchors",
       [&] {
         b.anchorMin = {0, 0}, b.anchorMax = {0.5f, 1};
       }},
      {"the panel's position",
       [&] {
         p.anchoredPosition = {-200, -300};
       }},
      {"the panel's size",
       [&] {
         p.sizeDelta = {800, 900};
       }},
      {"the screen", [] { engine::Screen::SetSize(720, 1600); }},
      {"the scaler", [&] { scaler->matchWidthOrHeight = 1; }},
  };
  // A width of zero means there is no earlier position yet, which skips the check of the old place
  // on the first pass.
  Rect before{0, 0, 0, 0};
  for (const Change& c : changes) {
    c.apply();
    // Read after the change, since the screen size and the scaler both alter the scale.
    const float scale = RectTransform::ScaleOf(b.transform());
    const Rect expected = b.RectIn(p.RectIn(RectTransform::FullScreen(), scale), scale);
    // The hit test first, then the drawing, then the rectangle asked for.
    std::vector<RaycastResult> hits;
    // No frame is stepped after the change, and hit testing goes first, so it cannot lean on a
    // layout that drawing or GetScreenRect has just brought up to date.
    EventSystem::RaycastAll(expected.center(), hits);
    ASSERT_FALSE(hits.empty()) << c.what;
    EXPECT_EQ(hits.front().gameObject, &button.gameObject()) << c.what;
    // The old centre proves something only when the moved button no longer covers it. The hits
    // vector is reused with the button still in it, so the empty result also depends on RaycastAll
    // dropping earlier results.
    if (before.width > 0 && !expected.Contains(before.center())) {
      EventSystem::RaycastAll(before.center(), hits);
      EXPECT_TRUE(hits.empty()) << "nothing left where the button was, after " << c.what;
    }
    UiDrawList list;
    UiSystem::BuildDrawList(ui.engine.scene(), list);
    ASSERT_EQ(list.vertices.size(), 8u);  // the panel's quad, then the button's
    // The bounds start inside out, so the first vertex sets all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::size_t i = 4; i < 8; ++i) {
      x0 = std::min(x0, list.vertices[i].x), x1 = std::max(x1, list.vertices[i].x);
      y0 = std::min(y0, list.vertices[i].y), y1 = std::max(y1, list.vertices[i].y);
    }
    EXPECT_NEAR(x1 - x0, expected.width, 1e-3f) << c.what;
    EXPECT_NEAR(y1 - y0, expected.height, 1e-3f) << c.what;
    EXPECT_NEAR(x0, expected.x, 1e-3f) << c.what;
    const Rect asked = b.GetScreenRect();
    EXPECT_EQ(asked, expected) << c.what;
    before = expected;
  }
}
