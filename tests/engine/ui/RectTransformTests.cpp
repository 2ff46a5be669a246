// Layout maths: anchors, pivots, positions and sizes through the canvas scaler, checked
// against layouts worked out by hand on two screen sizes.
#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"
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
