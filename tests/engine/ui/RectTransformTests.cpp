// Layout maths: anchors, pivots, positions and sizes through the canvas scaler, checked
// against layouts worked out by hand on two screen sizes.
#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

using namespace engine;

TEST(CanvasScaler, BlendsWidthAndHeightRatiosInTheLogarithm) {
  CanvasScaler scaler;  // reference 1080 x 1920
  struct Case {
    float width, height, match, scale;
  };
  const Case cases[] = {
      {1080, 1920, 0, 1}, {540, 960, 0, 0.5f},          {1440, 2560, 0, 1.33333f}, {1080, 2400, 1, 1.25f},
      {1080, 2400, 0, 1}, {2160, 1920, 0.5f, 1.41421f},  // width ratio 2, height ratio 1: the middle is sqrt 2
      {1080, 1920, 7, 1},                                // match clamped
  };
  for (const Case& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFactor(c.width, c.height), c.scale, 1e-4f) << c.width << "x" << c.height << " " << c.match;
  }
  EXPECT_EQ(scaler.ScaleFactor(0, 1920), 1);
}

TEST(CanvasScaler, ExpandTakesTheSmallerRatioSoTheWholeReferenceFitsEveryShape) {
  CanvasScaler scaler;
  scaler.screenMatchMode = ScreenMatchMode::Expand;
  scaler.matchWidthOrHeight = 1;  // not read in this mode
  struct Case {
    float width, height, scale;
  };
  // 9:21 follows the width, 21:9 and 960 x 540 the height: 1080 x 1920 units always fit.
  for (const Case& c :
       {Case{1080, 2520, 1}, Case{2520, 1080, 0.5625f}, Case{960, 540, 0.28125f}, Case{540, 960, 0.5f}}) {
    const float s = scaler.ScaleFactor(c.width, c.height);
    EXPECT_NEAR(s, c.scale, 1e-5f) << c.width << "x" << c.height;
    EXPECT_GE(c.width / s, 1080 - 0.01f);
    EXPECT_GE(c.height / s, 1920 - 0.01f);
  }
}

TEST(RectTransform, ASafeAreaCanvasKeepsItsElementsInsideTheInsetsAndABackdropReachesTheWholeScreen) {
  uitest::UiFixture ui(1080, 1920);
  GameObject& canvas = ui.Canvas("canvas");
  canvas.GetComponent<CanvasScaler>()->fitSafeArea = true;
  Graphic& backdrop = ui.Element<Graphic>("backdrop", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
  backdrop.rectTransform()->fullScreen = true;
  Graphic& panel = ui.Element<Graphic>("panel", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
  // A button pinned to the top left corner.
  Graphic& corner = ui.Element<Graphic>("corner", canvas, {0, 0}, {100, 100}, {0, 1}, {0, 1});
  corner.rectTransform()->pivot = {0, 1};
  Screen::SetSafeAreaInsets({40, 120, 40, 80});  // left, top, right, bottom
  // 1000 x 1720 pixels left: the scale follows them (Expand is off: the width ratio, 1000/1080).
  const float scale = 1000.0f / 1080.0f;
  EXPECT_EQ(canvas.GetComponent<RectTransform>()->GetScreenRect(), (Rect{40, 80, 1000, 1720}));
  EXPECT_EQ(panel.rectTransform()->GetScreenRect(), (Rect{40, 80, 1000, 1720}));
  EXPECT_EQ(backdrop.rectTransform()->GetScreenRect(), (Rect{0, 0, 1080, 1920}));
  const Rect c = corner.rectTransform()->GetScreenRect();
  EXPECT_NEAR(c.x, 40, 1e-3f);
  EXPECT_NEAR(c.y + c.height, 1800, 1e-3f) << "below the top inset";
  EXPECT_NEAR(c.width, 100 * scale, 1e-3f);
  // A touch under the notch reaches the backdrop, not the panel.
  std::vector<RaycastResult> hits;
  EventSystem::RaycastAll(ui.engine.scene(), {540, 1900}, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject, &backdrop.gameObject());
  Screen::SetSafeAreaInsets({});
  EXPECT_EQ(panel.rectTransform()->GetScreenRect(), (Rect{0, 0, 1080, 1920}));
}

TEST(RectTransform, AnchorsPivotsAndSizesFollowTheScreenAtTwoSizes) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  // Pinned to the top left corner, 40 right and 60 down of it.
  Graphic& corner = ui.Element<Graphic>("corner", canvas, {40, -60}, {200, 100}, {0, 1}, {0, 1});
  corner.rectTransform()->pivot = {0, 1};
  // Stretched along the bottom quarter, 20 units in from each side, 10 from top and bottom.
  Graphic& band = ui.Element<Graphic>("band", canvas, {0, 0}, {-40, -20}, {0, 0}, {1, 0.25f});
  // Inside the band, pinned to its right middle, 10 units in.
  Graphic& badge = ui.Element<Graphic>("badge", band.gameObject(), {-10, 0}, {100, 50}, {1, 0.5f}, {1, 0.5f});
  badge.rectTransform()->pivot = {1, 0.5f};

  struct Case {
    int width, height;
    Rect corner, band, badge;
  };
  const Case cases[] = {
      // The reference screen: one unit is one pixel.
      {1080, 1920, {40, 1760, 200, 100}, {20, 10, 1040, 460}, {950, 215, 100, 50}},
      // Half the size: scale 0.5, stretched parts follow the screen, fixed ones halve.
      {540, 960, {20, 880, 100, 50}, {10, 5, 520, 230}, {475, 107.5f, 50, 25}},
  };
  for (const Case& c : cases) {
    Screen::SetSize(c.width, c.height);
    EXPECT_EQ(corner.rectTransform()->GetScreenRect(), c.corner) << c.width;
    EXPECT_EQ(band.rectTransform()->GetScreenRect(), c.band) << c.width;
    EXPECT_EQ(badge.rectTransform()->GetScreenRect(), c.badge) << c.width;
  }
  // The layout size is in units whatever the screen.
  EXPECT_EQ(corner.rectTransform()->LayoutSize(), (Vec2{200, 100}));
  // Without a scaler a unit is a pixel.
  canvas.GetComponent<CanvasScaler>()->SetEnabled(false);
  EXPECT_EQ(corner.rectTransform()->GetScreenRect(), (Rect{40, 800, 200, 100}));
}

TEST(RectTransform, MovingTheUpperAnchorFillsAGauge) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Graphic& track = ui.Element<Graphic>("track", canvas, {0, 0}, {800, 40});
  Graphic& fill = ui.Element<Graphic>("fill", track.gameObject(), {0, 0}, {0, 0}, {0, 0}, {0.25f, 1});
  const float left = (1080 - 800) / 2.0f;
  EXPECT_EQ(fill.rectTransform()->GetScreenRect(), (Rect{left, 940, 200, 40}));
  fill.rectTransform()->anchorMax.x = 1;
  EXPECT_EQ(fill.rectTransform()->GetScreenRect(), (Rect{left, 940, 800, 40}));
}
