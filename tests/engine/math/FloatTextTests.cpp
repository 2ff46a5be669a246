// Tests of the printf-made shortest float texts against the standard library's to_chars, which
// they stand in for where it lacks floating point: the same text for every value tried.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/math/FloatText.h"

namespace {

// The formatter returns the end of what it wrote, so the string is built from a pointer pair and
// needs no terminator. Forty characters leave room to spare: "-1.7976931348623157e+308" takes 24.
std::string ByPrintf(double value) {
  char text[40];
  return std::string(text, engine::ShortestScientificByPrintf(text, text + sizeof text, value));
}
// The overload is picked by the argument's type and calls a different formatter from the double
// one, so a float widened to double on the way would test the wrong function.
std::string ByPrintf(float value) {
  char text[40];
  return std::string(text, engine::ShortestTextByPrintf(text, text + sizeof text, value));
}
// The scientific format forces an exponent even on small whole numbers: 100 gives "1e+02".
std::string ByToChars(double value) {
  char text[40];
  return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr);
}
// With no format given, to_chars takes the shorter of plain and exponent form, and plain on a tie:
// 100000 becomes "1e+05", while 1234567 stays as it is.
std::string ByToChars(float value) {
  char text[40];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Values at the edges of each layout: tiny, huge, exact powers, the plain/exponent switch.
const std::vector<double> kEdges = {0.1,
                                    0.2,
                                    0.3,
                                    1.0 / 3,
                                    2.0 / 3,
                                    1,
                                    2,
                                    10,
                                    100,
                                    1e15,
                                    1e16,
                                    1e-5,
                                    1e-4,
                                    123456789.0,
                                    0.000123,
                                    5e-324,
                                    1.7976931348623157e308,
                                    2.2250738585072014e-308,
                                    9007199254740993.0,
                                    0.1 + 0.2,
                                    1e21,
                                    1e22,
                                    1e23,
                                    4.35,
                                    255,
                                    60,
                                    0.016666666666666666};

TEST(FloatText, ScientificDigitsMatchToCharsOnEdgeValues) {
  for (const double v : kEdges) {
    EXPECT_EQ(ByPrintf(v), ByToChars(v)) << v;
    EXPECT_EQ(ByPrintf(-v), ByToChars(-v)) << -v;
  }
}

TEST(FloatText, PlainOrExponentMatchesToCharsOnEdgeValues) {
  for (const double d : kEdges) {
    const float v = static_cast<float>(d);
    // The list is written for doubles, and some entries do not survive the narrowing: 5e-324, for
    // one, becomes zero as a float.
    if (!std::isfinite(v) || v == 0) continue;
    EXPECT_EQ(ByPrintf(v), ByToChars(v)) << d;
    EXPECT_EQ(ByPrintf(-v), ByToChars(-v)) << -d;
  }
  // Picked as floats, around the switch between the two layouts and at both ends of the range:
  // 3.4028235e38 is the largest finite float and 1e-45 the smallest above zero.
  for (const float v : {1e7f, 1e8f, 12345678.0f, 1e-6f, 0.5f, 1.5f, 100000.0f, 1234567.0f, 3.4028235e38f, 1e-45f})
    EXPECT_EQ(ByPrintf(v), ByToChars(v)) << v;
}

// Random bit patterns cover every exponent; each finite one must give to_chars' text.
TEST(FloatText, RandomBitPatternsMatchToChars) {
  // The fixed seed makes each run try the same values, so a failure can be repeated.
  std::mt19937_64 random(7);
  int compared = 0;
  while (compared < 20000) {
    const std::uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    float f;
    // The float is made from the upper half of the same draw, so its sign matches the double's and
    // its exponent bits are the top eight of the double's eleven.
    const auto fbits = static_cast<std::uint32_t>(bits >> 32);
    std::memcpy(&f, &fbits, sizeof f);
    if (!std::isfinite(d) || !std::isfinite(f) || d == 0 || f == 0) continue;
    // Stops at the first mismatch and prints the raw bits, from which the exact value can be
    // rebuilt.
    ASSERT_EQ(ByPrintf(d), ByToChars(d)) << bits;
    ASSERT_EQ(ByPrintf(f), ByToChars(f)) << fbits;
    ++compared;
  }
}

}  // namespace
