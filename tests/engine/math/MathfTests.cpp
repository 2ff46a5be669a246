// Tests of the scalar helpers: wrapping and interpolation tables and the smoothing step's
// numbers, speed limit, overshoot guard and zero time step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Mathf.h"

using engine::Mathf;

namespace {

// Compares scalar helper results with hand-worked numbers. Stateless functions go through tables
// of ScalarCase, whose results are computed while the list is built and then checked by
// ExpectTable within 1e-5. SmoothDamp is tested apart because it keeps state: the caller owns the
// velocity, passes it by reference and hands it back on the next step. Those tests therefore check
// the velocity along with the returned position.
struct ScalarCase {
  std::string name;
  float got;
  float want;
};

void ExpectTable(const std::initializer_list<ScalarCase>& cases) {
  for (const ScalarCase& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5f) << c.name;
}

}  // namespace

TEST(Mathf, EpsilonIsTheSmallestPositiveFloat) {
  EXPECT_GT(Mathf::kEpsilon, 0.0f);
  // Half of the smallest subnormal float rounds to zero. Half of the smallest normal float would
  // still be above zero, so this tells the two apart.
  EXPECT_EQ(Mathf::kEpsilon / 2.0f, 0.0f);
}

TEST(Mathf, WrappingFunctions) {
  // PingPong with length 2 repeats every 4, so 5 reads as 1. LerpAngle goes from 350 by half of
  // the 20 degree difference and returns 360, not wrapped to 0. MoveTowardsAngle returns the
  // target as it was given, 10 and not 370, once the step covers the difference.
  ExpectTable({
      {"Repeat positive", Mathf::Repeat(7.5f, 3.0f), 1.5f},
      {"Repeat negative", Mathf::Repeat(-1.0f, 3.0f), 2.0f},
      {"Repeat at length", Mathf::Repeat(3.0f, 3.0f), 0.0f},
      {"PingPong rising", Mathf::PingPong(1.5f, 2.0f), 1.5f},
      {"PingPong falling", Mathf::PingPong(3.0f, 2.0f), 1.0f},
      {"PingPong second lap", Mathf::PingPong(5.0f, 2.0f), 1.0f},
      {"PingPong negative", Mathf::PingPong(-0.5f, 2.0f), 0.5f},
      {"DeltaAngle across 360", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
      {"DeltaAngle backwards", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
      {"DeltaAngle half turn", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
      {"DeltaAngle many turns", Mathf::DeltaAngle(0.0f, 725.0f), 5.0f},
      {"LerpAngle short way", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
      {"MoveTowardsAngle short way", Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
      {"MoveTowardsAngle lands", Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f},
  });
  // Rounding of a tiny negative value must not produce the excluded upper end.
  EXPECT_LT(Mathf::Repeat(-1e-7f, 360.0f), 360.0f);
}

TEST(Mathf, InterpolationAndStepping) {
  // A reversed InverseLerp range still works: (3.5 - 4) / (2 - 4) = 0.25. An empty range has to
  // give 0 instead of dividing by zero. SmoothStep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625.
  ExpectTable({
      {"Lerp inside", Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f},
      {"Lerp clamps above", Mathf::Lerp(2.0f, 4.0f, 3.0f), 4.0f},
      {"Lerp clamps below", Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f},
      {"LerpUnclamped extrapolates", Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
      {"InverseLerp inside", Mathf::InverseLerp(2.0f, 4.0f, 3.5f), 0.75f},
      {"InverseLerp reversed range", Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f},
      {"InverseLerp clamps", Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f},
      {"InverseLerp empty range", Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f},
      {"MoveTowards partial", Mathf::MoveTowards(1.0f, 5.0f, 1.5f), 2.5f},
      {"MoveTowards downward", Mathf::MoveTowards(5.0f, 1.0f, 1.5f), 3.5f},
      {"MoveTowards lands", Mathf::MoveTowards(1.0f, 2.0f, 10.0f), 2.0f},
      {"SmoothStep ends", Mathf::SmoothStep(10.0f, 20.0f, 1.0f), 20.0f},
      {"SmoothStep middle", Mathf::SmoothStep(10.0f, 20.0f, 0.5f), 15.0f},
      {"SmoothStep eases in", Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f},
      {"SmoothStep clamps", Mathf::SmoothStep(10.0f, 20.0f, -2.0f), 10.0f},
      {"Clamp01", Mathf::Clamp01(1.5f), 1.0f},
      {"Sign of zero", Mathf::Sign(0.0f), 1.0f},
      {"Sign of negative", Mathf::Sign(-0.1f), -1.0f},
  });
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
}

TEST(Mathf, ApproximatelyIsRelative) {
  // 1 + 1e-7 rounds to the next float after 1, the smallest difference possible there.
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  // A gap of 0.5 passes at a million but 0.001 fails at 1, so the tolerance has to grow with the
  // operands.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(MathfSmoothDamp, FirstStepFromRest) {
  float velocity = 0;
  // With rate 2 / 0.2 = 10 and rate * step = 0.2 the decay factor is about 0.819. That gives
  // position 1 - 1.2 * 0.819 = 0.0173 and velocity 2 * 0.819 = 1.638.
  const float out = Mathf::SmoothDamp(0.0f, 1.0f, velocity, 0.2f, Mathf::kInfinity, 0.02f);
  EXPECT_NEAR(out, 0.0173f, 1e-4f);
  EXPECT_NEAR(velocity, 1.638f, 1e-3f);
}

TEST(MathfSmoothDamp, MaxSpeedLimitsTheDistanceChased) {
  // With maxSpeed 1 and smooth time 0.2 a far target is chased as if it were 0.2 away.
  float limitedVelocity = 0;
  const float limited = Mathf::SmoothDamp(0.0f, 100.0f, limitedVelocity, 0.2f, 1.0f, 0.02f);
  float nearVelocity = 0;
  const float nearTarget = Mathf::SmoothDamp(0.0f, 0.2f, nearVelocity, 0.2f, Mathf::kInfinity, 0.02f);
  EXPECT_FLOAT_EQ(limited, nearTarget);
  // The velocity has to come from the shortened distance too, or the next step would start too
  // fast.
  EXPECT_FLOAT_EQ(limitedVelocity, nearVelocity);
}

TEST(MathfSmoothDamp, OvershootLandsOnTargetAtRest) {
  struct Case {
    const char* name;
    float current, target, velocity;
  };
  // At speed 50 one step covers about 1 unit while the gap is 0.01, so the target would be passed.
  // The falling case does the same with the signs reversed.
  for (const Case& c : {Case{"rising", 0.99f, 1.0f, 50.0f}, Case{"falling", 1.0f, 0.0f, -500.0f}}) {
    float velocity = c.velocity;
    const float out = Mathf::SmoothDamp(c.current, c.target, velocity, 0.2f, Mathf::kInfinity, 0.02f);
    EXPECT_EQ(out, c.target) << c.name;
    // A leftover velocity would carry the value off the target on the next call.
    EXPECT_EQ(velocity, 0.0f) << c.name;
  }
}

TEST(MathfSmoothDamp, ConvergesWithoutPassingTheTarget) {
  float value = 0;
  float velocity = 0;
  // 200 steps of 0.02 make 4 seconds, or 20 smooth times.
  for (int i = 0; i < 200; ++i) {
    value = Mathf::SmoothDamp(value, 1.0f, velocity, 0.2f, Mathf::kInfinity, 0.02f);
    ASSERT_LE(value, 1.0f) << "step " << i;
  }
  EXPECT_NEAR(value, 1.0f, 1e-3f);
}

TEST(MathfSmoothDamp, ZeroTimeStepKeepsValueAndStaysFinite) {
  float velocity = 3.0f;
  EXPECT_EQ(Mathf::SmoothDamp(0.5f, 1.0f, velocity, 0.2f, Mathf::kInfinity, 0.0f), 0.5f);
  EXPECT_EQ(velocity, 3.0f);

  // Already on the target: the overshoot guard fires, and must not compute 0 / 0.
  velocity = 3.0f;
  EXPECT_EQ(Mathf::SmoothDamp(1.0f, 1.0f, velocity, 0.2f, Mathf::kInfinity, 0.0f), 1.0f);
  EXPECT_TRUE(std::isfinite(velocity));
}

TEST(MathfSmoothDamp, TinySmoothTimeStaysFinite) {
  float velocity = 0;
  // A smooth time of zero would make the rate 2 / 0, so it needs a lower bound inside the
  // function.
  const float out = Mathf::SmoothDamp(0.0f, 1.0f, velocity, 0.0f, Mathf::kInfinity, 0.02f);
  EXPECT_TRUE(std::isfinite(out));
  EXPECT_TRUE(std::isfinite(velocity));
  EXPECT_GE(out, 0.0f);
  EXPECT_LE(out, 1.0f);
}
