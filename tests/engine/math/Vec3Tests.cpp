// Tests of Vec3: handedness of the cross product, normalising and angles near zero,
// projections, stepping, and the vector smoothing step's length limit and overshoot guard.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"

using engine::Mathf;
using engine::Vec3;

namespace {

// Checks Vec3 with small inputs whose results can be worked out by hand, using == where the result
// must be exact and ExpectNear where roots or divisions round. The SmoothDamp tests lean on other
// calls for their expected values: the scalar Mathf version, or a second vector call with a nearer
// target. As with the scalar version, the caller holds the velocity, and it is updated in place.
void ExpectNear(Vec3 got, Vec3 want, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace

TEST(Vec3, CrossFollowsTheLeftHandedAxes) {
  struct Case {
    Vec3 a, b, want;
  };
  // The last row swaps the operands of the first, which must flip the sign of the result.
  const Case cases[] = {{Vec3::Right(), Vec3::Up(), Vec3::Forward()},
                        {Vec3::Up(), Vec3::Forward(), Vec3::Right()},
                        {Vec3::Forward(), Vec3::Right(), Vec3::Up()},
                        {Vec3::Up(), Vec3::Right(), Vec3::Back()}};
  for (const Case& c : cases) {
    EXPECT_EQ(Vec3::Cross(c.a, c.b), c.want);
  }
}

TEST(Vec3, NormalizedKeepsDirectionAndZeroStaysZero) {
  ExpectNear(Vec3{3, 0, 4}.Normalized(), {0.6f, 0, 0.8f});
  EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
  // A length of 1e-6 counts as zero. Dividing by it would blow rounding noise up into a full unit
  // direction.
  EXPECT_EQ((Vec3{1e-6f, 0, 0}).Normalized(), Vec3::Zero());
  EXPECT_NEAR((Vec3{0, -7, 0}).Normalized().Magnitude(), 1.0f, 1e-6f);
}

TEST(Vec3, AngleInDegrees) {
  EXPECT_NEAR(Vec3::Angle(Vec3::Right(), Vec3::Up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vec3::Angle(Vec3::Right(), Vec3::Left()), 180.0f, 1e-4f);
  EXPECT_NEAR(Vec3::Angle({2, 0, 0}, {1, 1, 0}), 45.0f, 1e-4f);
  // Small angles must survive float rounding (acos of a dot near 1 would return 0 here).
  EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {1, 1e-4f, 0}), 1e-4f * Mathf::kRad2Deg, 1e-6f);
  // A zero vector has no direction; the result is 0 and not the NaN that dividing by its length
  // would give.
  EXPECT_EQ(Vec3::Angle(Vec3::Zero(), Vec3::Up()), 0.0f);
}

TEST(Vec3, Projections) {
  // The normal has length 5, so the projection must divide by its squared length: 10 / 25 * 5 = 2
  // is taken off y.
  ExpectNear(Vec3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3});
  ExpectNear(Vec3::ProjectOnPlane({1, 1, 0}, {1, 1, 0}), Vec3::Zero());
  EXPECT_EQ(Vec3::ProjectOnPlane({1, 2, 3}, Vec3::Zero()), (Vec3{1, 2, 3}));
  // The sign of the axis cancels out: -6 / 4 * -2 = 3.
  ExpectNear(Vec3::Project({1, 2, 3}, {0, 0, -2}), {0, 0, 3});
}

TEST(Vec3, MoveTowardsStepsAndLandsExactly) {
  ExpectNear(Vec3::MoveTowards(Vec3::Zero(), {3, 4, 0}, 1.0f), {0.6f, 0.8f, 0});
  // A step equal to the distance, 5, must return the target itself with no rounding.
  EXPECT_EQ(Vec3::MoveTowards(Vec3::Zero(), {3, 4, 0}, 5.0f), (Vec3{3, 4, 0}));
  // Distance and step are both zero, which must not end in 0 / 0.
  EXPECT_EQ(Vec3::MoveTowards({1, 1, 1}, {1, 1, 1}, 0.0f), (Vec3{1, 1, 1}));
}

TEST(Vec3, ComponentWiseHelpersAndOperators) {
  EXPECT_EQ(Vec3::Scale({1, 2, 3}, {2, -1, 0}), (Vec3{2, -2, 0}));
  EXPECT_EQ(Vec3::Min({1, 5, -2}, {3, 0, -1}), (Vec3{1, 0, -2}));
  EXPECT_EQ(Vec3::Max({1, 5, -2}, {3, 0, -1}), (Vec3{3, 5, -1}));
  EXPECT_EQ(2.0f * (Vec3{1, 2, 3}) - (Vec3{1, 1, 1}) / 2.0f, (Vec3{1.5f, 3.5f, 5.5f}));
  EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {2, 4, 6}, 2.0f), (Vec3{2, 4, 6}));
  EXPECT_EQ(Vec3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, -0.5f), (Vec3{-1, -2, -3}));
  // A difference of 0.0001 must still count as unequal.
  EXPECT_NE((Vec3{0, 0, 1}), (Vec3{0, 0, 1.0001f}));
  Vec3 v{1, 1, 1};
  v += {1, 2, 3};
  v *= 2;
  EXPECT_EQ(v, (Vec3{4, 6, 8}));
}

TEST(Vec3SmoothDamp, AlongAnAxisMatchesTheScalarStep) {
  // The comparison with a scalar velocity of 0 holds only if a default Vec3 is zero.
  Vec3 velocity;
  const Vec3 out = Vec3::SmoothDamp(Vec3::Zero(), {0, 0, 1}, velocity, 0.2f, Mathf::kInfinity, 0.02f);
  float scalarVelocity = 0;
  const float scalar = Mathf::SmoothDamp(0.0f, 1.0f, scalarVelocity, 0.2f, Mathf::kInfinity, 0.02f);
  ExpectNear(out, {0, 0, scalar}, 1e-7f);
  ExpectNear(velocity, {0, 0, scalarVelocity}, 1e-6f);
}

TEST(Vec3SmoothDamp, MaxSpeedLimitsTheChangeByLength) {
  // A diagonal target far away is chased as if it sat maxSpeed * smoothTime = 0.2 away along
  // the same direction; a per-component limit would chase (0.2, 0.2, 0) instead.
  Vec3 velocity;
  const Vec3 out = Vec3::SmoothDamp(Vec3::Zero(), {100, 100, 0}, velocity, 0.2f, 1.0f, 0.02f);
  // Two equal components of 0.2 / sqrt(2), about 0.141, give a vector of length 0.2.
  const float d = 0.2f / std::sqrt(2.0f);
  Vec3 nearVelocity;
  const Vec3 nearTarget = Vec3::SmoothDamp(Vec3::Zero(), {d, d, 0}, nearVelocity, 0.2f, Mathf::kInfinity, 0.02f);
  ExpectNear(out, nearTarget, 1e-6f);
  ExpectNear(velocity, nearVelocity, 1e-5f);
}

TEST(Vec3SmoothDamp, OvershootLandsOnTargetAtRest) {
  // At speed 80 a step covers about 1.6 units, far more than the gap of 0.01.
  Vec3 velocity{0, 0, 80};
  const Vec3 out = Vec3::SmoothDamp({0, 0, 0.99f}, {0, 0, 1}, velocity, 0.2f, Mathf::kInfinity, 0.02f);
  EXPECT_EQ(out, (Vec3{0, 0, 1}));
  EXPECT_EQ(velocity, Vec3::Zero());
}

TEST(Vec3SmoothDamp, ZeroTimeStepKeepsTheValue) {
  Vec3 velocity{1, 2, 3};
  EXPECT_EQ(Vec3::SmoothDamp({1, 1, 1}, {5, 5, 5}, velocity, 0.3f, Mathf::kInfinity, 0.0f), (Vec3{1, 1, 1}));
  // The velocity must come back untouched too, so that a frame of zero length does not disturb the
  // motion.
  EXPECT_EQ(velocity, (Vec3{1, 2, 3}));
}

TEST(Vec3SmoothDamp, ConvergesOnTheTarget) {
  Vec3 value{-3, 2, 0};
  Vec3 velocity;
  const Vec3 target{4, -1, 10};
  // 300 steps of 0.02 make 6 seconds, or 24 smooth times. The velocity carries over from step to
  // step, and the axes approach their targets from different sides.
  for (int i = 0; i < 300; ++i) value = Vec3::SmoothDamp(value, target, velocity, 0.25f, Mathf::kInfinity, 0.02f);
  ExpectNear(value, target, 1e-3f);
}
