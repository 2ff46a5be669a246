// The CPU picture tools draw into: which pixels a fill covers, blending, layers laid on at once,
// text ink, and the PNG it writes read back.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/RasterImage.h"
#include "support/TempDir.h"
#include "support/UiFixture.h"

using namespace engine;

namespace {

int CountColor(const RasterImage& image, Color32 c) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Color32 p = image.At(x, y);
      n += p.r == c.r && p.g == c.g && p.b == c.b;
    }
  return n;
}

}  // namespace

TEST(RasterImage, AFillCoversThePixelsWhoseCentresAreInsideIncludingAHoleByTheEvenOddRule) {
  RasterImage image(20, 20, Color::White());
  image.FillRect({2, 3}, {12, 8}, Color::Black());
  EXPECT_EQ(CountColor(image, {0, 0, 0, 255}), 10 * 5);
  EXPECT_EQ(image.At(2, 3).r, 0);
  EXPECT_EQ(image.At(11, 7).r, 0);
  EXPECT_EQ(image.At(12, 7).r, 255);
  EXPECT_EQ(image.At(1, 3).r, 255);

  // A square with a square inside it, as one outline: the inner one stays unpainted.
  RasterImage ring(20, 20, Color::White());
  ring.FillPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {3, 3}, {3, 7}, {7, 7}, {7, 3}, {3, 3}},
                   Color::Black());
  EXPECT_EQ(CountColor(ring, {0, 0, 0, 255}), 100 - 16);
  EXPECT_EQ(ring.At(5, 5).r, 255);

  // Outside the picture, and with fewer than three points, nothing is drawn and nothing breaks.
  ring.FillRect({-50, -50}, {-10, -10}, Color::Black());
  ring.FillPolygon({{0, 0}, {19, 19}}, Color::Black());
  EXPECT_EQ(CountColor(ring, {0, 0, 0, 255}), 100 - 16);
}

TEST(RasterImage, ShapesBlendOverWhatIsThereAndALayerDoesNotDarkenWhereItsShapesOverlap) {
  RasterImage image(10, 10, Color::White());
  image.FillRect({0, 0}, {10, 10}, Color::Black().WithAlpha(0.5f));
  EXPECT_NEAR(image.At(5, 5).r, 128, 1);

  // Two overlapping shapes drawn straight at 30% darken their overlap; drawn into a layer laid
  // on at 30%, the overlap looks like the rest.
  RasterImage direct(10, 1, Color::White()), layered(10, 1, Color::White()), layer(10, 1, Color::Clear());
  for (float from : {0.0f, 3.0f}) {
    direct.FillRect({from, 0}, {from + 6, 1}, Color::Black().WithAlpha(0.3f));
    layer.FillRect({from, 0}, {from + 6, 1}, Color::Black());
  }
  layered.Composite(layer, 0, 0, 0.3f);
  EXPECT_LT(direct.At(4, 0).r, direct.At(1, 0).r);
  EXPECT_EQ(layered.At(4, 0).r, layered.At(1, 0).r);
  EXPECT_NEAR(layered.At(1, 0).r, 178, 1);
  EXPECT_EQ(layered.At(9, 0).r, 255);
}

TEST(RasterImage, TextLeavesInkRightOfThePenAndAboveTheBaselineAsWideAsItsAdvance) {
  uitest::UiFixture ui;
  Font* font = Font::Get("fonts/DejaVuSans.ttf");
  ASSERT_NE(font, nullptr);
  RasterImage image(200, 60, Color::White());
  const float advance = image.Text(*font, 32, "Map", {10, 40}, Color::Black());
  EXPECT_FLOAT_EQ(advance, image.TextWidth(*font, 32, "Map"));
  int left = 1000, right = -1, top = 1000, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.At(x, y).r < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "no ink";
  EXPECT_GE(left, 10);
  EXPECT_LE(right, 10 + advance + 1);
  EXPECT_GT(right - left, advance * 0.7f);
  EXPECT_LT(top, 40 - 15);  // capitals reach well above the baseline
  EXPECT_LE(bottom, 48);    // "p" descends a little below it
}

TEST(RasterImage, ThePngItWritesReadsBackPixelForPixelAndAnUnwritablePathIsAnError) {
  testsupport::TempDir dir;
  RasterImage image(7, 5, {0.2f, 0.4f, 0.6f, 1});
  image.FillRect({1, 1}, {3, 4}, Color::Red());
  std::string error;
  ASSERT_TRUE(image.SavePng(dir.File("m.png"), error)) << error;
  const std::unique_ptr<Texture> back = Texture::LoadFile(dir.File("m.png"), &error);
  ASSERT_NE(back, nullptr) << error;
  ASSERT_EQ(back->width, 7);
  ASSERT_EQ(back->height, 5);
  EXPECT_EQ(back->pixels, image.pixels());

  EXPECT_FALSE(image.SavePng(dir.File("missing/folder/m.png"), error));
  EXPECT_NE(error.find("missing/folder/m.png"), std::string::npos) << error;
}
