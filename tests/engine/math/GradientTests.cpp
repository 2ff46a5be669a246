// Tests of Gradient: colour and alpha evaluated from their own keys, blending and holding the
// ends, fixed steps, clamped times and sorting of keys handed in out of order.
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Gradient.h"

using engine::Color;
using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;
using engine::GradientMode;

namespace {

void ExpectNear(Color got, Color want, float tol = 1e-5f) {
  EXPECT_NEAR(got.r, want.r, tol);
  EXPECT_NEAR(got.g, want.g, tol);
  EXPECT_NEAR(got.b, want.b, tol);
  EXPECT_NEAR(got.a, want.a, tol);
}

}  // namespace

TEST(Gradient, WithoutKeysIsOpaqueWhite) {
  EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
  Gradient alphaOnly;
  alphaOnly.SetKeys({}, {{0.5f, 0}});
  EXPECT_EQ(alphaOnly.Evaluate(0.7f), (Color{1, 1, 1, 0.5f}));
}

TEST(Gradient, BlendInterpolatesColourAndAlphaFromTheirOwnKeys) {
  Gradient g;
  // The colour keys' own alpha (0 here) must not leak into the result.
  g.SetKeys({{Color::Red().WithAlpha(0), 0}, {Color::Blue().WithAlpha(0), 1}}, {{1, 0}, {0, 0.5f}});
  ExpectNear(g.Evaluate(0.25f), {0.75f, 0, 0.25f, 0.5f});
  ExpectNear(g.Evaluate(0.75f), {0.25f, 0, 0.75f, 0});
}

TEST(Gradient, BlendHoldsTheEndKeysAndClampsTime) {
  Gradient g;
  g.SetKeys({{Color::Red(), 0.2f}, {Color::Green(), 0.8f}}, {{0.4f, 0.2f}, {0.9f, 0.8f}});
  ExpectNear(g.Evaluate(0.0f), {1, 0, 0, 0.4f});
  ExpectNear(g.Evaluate(1.0f), {0, 1, 0, 0.9f});
  ExpectNear(g.Evaluate(0.5f), {0.5f, 0.5f, 0, 0.65f});
  EXPECT_EQ(g.Evaluate(-3.0f), g.Evaluate(0.0f));
  EXPECT_EQ(g.Evaluate(42.0f), g.Evaluate(1.0f));
  EXPECT_EQ(g.Evaluate(std::numeric_limits<float>::quiet_NaN()), g.Evaluate(0.0f));
}

TEST(Gradient, FixedTakesTheFirstKeyAtOrAfterTime) {
  Gradient g;
  g.mode = GradientMode::Fixed;
  g.SetKeys({{Color::Red(), 0.3f}, {Color::Green(), 0.6f}}, {{0.1f, 0.5f}, {0.7f, 1}});
  struct Case {
    float t;
    Color want;
  };
  for (const Case& c : {Case{0.0f, {1, 0, 0, 0.1f}}, Case{0.3f, {1, 0, 0, 0.1f}}, Case{0.31f, {0, 1, 0, 0.1f}},
                        Case{0.5f, {0, 1, 0, 0.1f}}, Case{0.6f, {0, 1, 0, 0.7f}},
                        // Past the last colour key the last key holds.
                        Case{0.9f, {0, 1, 0, 0.7f}}}) {
    EXPECT_EQ(g.Evaluate(c.t), c.want) << c.t;
  }
}

TEST(Gradient, KeysGivenOutOfOrderAreSorted) {
  Gradient g;
  g.SetKeys({{Color::Blue(), 1}, {Color::Red(), 0}}, {{0, 1}, {1, 0}});
  ExpectNear(g.Evaluate(0.25f), {0.75f, 0, 0.25f, 0.75f});

  Gradient loaded;
  loaded.colorKeys = {{Color::White(), 0.9f}, {Color::Black(), 0.1f}};
  loaded.OnAfterLoad();
  EXPECT_EQ(loaded.colorKeys.front().time, 0.1f);
  ExpectNear(loaded.Evaluate(0.5f), {0.5f, 0.5f, 0.5f, 1});
}
