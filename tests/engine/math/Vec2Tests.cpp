// Tests of Vec2: length, normalising, angles, stepping and the conversions to and from Vec3.
#include <gtest/gtest.h>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

using engine::Vec2;
using engine::Vec3;

// Runs one or two small inputs through each Vec2 helper, using a tolerance where a root or an
// angle is computed and == elsewhere.
TEST(Vec2, BasicsAndConversions) {
  EXPECT_NEAR((Vec2{3, 4}).Magnitude(), 5.0f, 1e-6f);
  EXPECT_EQ(Vec2::Zero().Normalized(), Vec2::Zero());
  // The angle carries no sign: a clockwise quarter turn still gives +90.
  EXPECT_NEAR(Vec2::Angle({1, 0}, {0, -1}), 90.0f, 1e-4f);
  EXPECT_NEAR(Vec2::Angle({1, 0}, {-1, 0}), 180.0f, 1e-4f);
  EXPECT_EQ(Vec2::MoveTowards({0, 0}, {0, 2}, 0.5f), (Vec2{0, 0.5f}));
  EXPECT_EQ(Vec2::Scale({2, 3}, {4, -1}), (Vec2{8, -3}));
  EXPECT_EQ(Vec3::FromVec2({1, 2}), (Vec3{1, 2, 0}));
  EXPECT_EQ(Vec3::FromVec2({1, 2}, 7), (Vec3{1, 2, 7}));
  EXPECT_EQ((Vec3{1, 2, 3}).ToVec2(), (Vec2{1, 2}));
  EXPECT_EQ(-(Vec2{1, -2}) * 2.0f, (Vec2{-2, 4}));
}
