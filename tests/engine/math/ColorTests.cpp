// Tests of Color and Color32: hex parsing of good and bad strings, byte conversions with
// rounding and clamping, blending and channel arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/math/Color.h"

using engine::Color;
using engine::Color32;

// Checks float colours against byte colours and hex text by comparing whole values with ==, so a
// wrong alpha fails as surely as a wrong red. Good hex strings run through a table whose failures
// print the text. The byte tests go through FromColor and ToColor and back.
TEST(Color, ParseHexAcceptsSixAndEightDigits) {
  struct Case {
    std::string text;
    Color want;
  };
  const Case cases[] = {
      {"#FF0000", Color::Red()},
      {"#00ff00", Color::Green()},
      {"#0000FF80", {0, 0, 1, 128 / 255.0f}},
      {"#336699", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
      {"#aBcDeF00", {0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 0}},
  };
  for (const Case& c : cases) {
    const std::optional<Color> got = Color::ParseHex(c.text);
    // Must stop the test here, since the next line dereferences the optional.
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(*got, c.want) << c.text;
  }
}

TEST(Color, ParseHexRejectsMalformedText) {
  // "#12 456" and "#-10000" have the right length, so a length check alone lets them through; a
  // number parser that skips blanks or takes a sign would too.
  for (const char* text :
       {"", "#", "FF0000", "#FF00", "#FF0000F", "#FF0000FF0", "#GG0000", "#12 456", "0xFF0000", "#-10000"}) {
    EXPECT_FALSE(Color::ParseHex(text).has_value()) << '"' << text << '"';
  }
}

TEST(Color32, FromColorRoundsAndClamps) {
  EXPECT_EQ(Color32::FromColor({0.5f, 1.5f, -0.2f, 1}), (Color32{128, 255, 0, 255}));
  // Truncating instead of rounding would give 0, 0 and 254 here.
  EXPECT_EQ(Color32::FromColor({0.499f / 255.0f, 0.501f / 255.0f, 254.6f / 255.0f, 0}), (Color32{0, 1, 255, 0}));
  // NaN fails comparisons with both bounds, and converting it to an integer is undefined, so it
  // needs a defined result: 0.
  EXPECT_EQ(Color32::FromColor({std::numeric_limits<float>::quiet_NaN(), 0, 0, 1}).r, 0);
}

TEST(Color32, EveryByteSurvivesARoundTrip) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<std::uint8_t>(v);
    const Color32 in{b, b, b, b};
    ASSERT_EQ(Color32::FromColor(in.ToColor()), in) << v;
  }
  EXPECT_EQ((Color32{255, 0, 51, 255}).ToColor(), (Color{1, 0, 0.2f, 1}));
}

TEST(Color, LerpBlendsAllChannelsAndClamps) {
  const Color from{0, 0, 0, 0};
  const Color to{1, 0.5f, 0.25f, 1};
  const Color mid = Color::Lerp(from, to, 0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.g, 0.25f);
  EXPECT_FLOAT_EQ(mid.b, 0.125f);
  EXPECT_FLOAT_EQ(mid.a, 0.5f);
  EXPECT_EQ(Color::Lerp(from, to, 3.0f), to);
  EXPECT_EQ(Color::LerpUnclamped(from, to, 2.0f), (Color{2, 1, 0.5f, 2}));
}

TEST(Color, ChannelArithmetic) {
  EXPECT_EQ(Color::White() * (Color{0.5f, 0.25f, 1, 0.5f}), (Color{0.5f, 0.25f, 1, 0.5f}));
  // Alpha is added like the other channels and sums are not clamped: 1 + 1 = 2.
  EXPECT_EQ(Color::Red() + Color::Blue(), (Color{1, 0, 1, 2}));
  EXPECT_EQ(Color::White() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(Color::White() - Color::Red(), (Color{0, 1, 1, 0}));
  EXPECT_EQ(Color::Red().WithAlpha(0.25f), (Color{1, 0, 0, 0.25f}));
  EXPECT_EQ((Color{0.2f, 0.4f, 0.6f}).a, 1.0f);
  EXPECT_EQ(Color::Clear().a, 0.0f);
}
