// Tests of Quat: the sign and order conventions of Euler angles, decomposition round trips,
// look and from-to rotations, inverse, angles and interpolation.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

using engine::Mathf;
using engine::Quat;
using engine::Vec3;

namespace {

void ExpectNear(Vec3 got, Vec3 want, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// Same rotation (q and -q included), within tolDegrees.
void ExpectSameRotation(Quat got, Quat want, float tolDegrees = 1e-3f) {
  EXPECT_LT(Quat::Angle(got, want), tolDegrees)
      << "got (" << got.x << ", " << got.y << ", " << got.z << ", " << got.w << ") want (" << want.x << ", " << want.y
      << ", " << want.z << ", " << want.w << ")";
}

}  // namespace

TEST(Quat, EulerSignConventions) {
  struct Case {
    const char* name;
    Vec3 euler, in, want;
  };
  const Case cases[] = {
      {"yaw right turns forward to right", {0, 90, 0}, Vec3::Forward(), Vec3::Right()},
      {"yaw left turns forward to left", {0, -90, 0}, Vec3::Forward(), Vec3::Left()},
      {"negative pitch looks up", {-90, 0, 0}, Vec3::Forward(), Vec3::Up()},
      {"positive pitch looks down", {90, 0, 0}, Vec3::Forward(), Vec3::Down()},
      {"roll turns right to up", {0, 0, 90}, Vec3::Right(), Vec3::Up()},
      {"yaw leaves up alone", {0, 37, 0}, Vec3::Up(), Vec3::Up()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(Quat::Euler(c.euler) * c.in, c.want);
  }
}

TEST(Quat, EulerAppliesZThenXThenY) {
  // Roll first sends right to up, then pitch sends up to forward. The other orders would give
  // up (pitch first) or something else entirely.
  ExpectNear(Quat::Euler(90, 0, 90) * Vec3::Right(), Vec3::Forward());
  // Pitch down first, then yaw: the down direction does not move under yaw.
  ExpectNear(Quat::Euler(90, 90, 0) * Vec3::Forward(), Vec3::Down());
  ExpectSameRotation(Quat::Euler(20, 30, 40), Quat::Euler(0, 30, 0) * Quat::Euler(20, 0, 0) * Quat::Euler(0, 0, 40));
}

TEST(Quat, AngleAxisMatchesEulerAndIgnoresAxisLength) {
  ExpectSameRotation(Quat::AngleAxis(90, {0, 5, 0}), Quat::Euler(0, 90, 0));
  ExpectSameRotation(Quat::AngleAxis(-30, Vec3::Right()), Quat::Euler(-30, 0, 0));
  EXPECT_EQ(Quat::AngleAxis(45, Vec3::Zero()), Quat::Identity());
}

TEST(Quat, CompositionAppliesRightOperandFirst) {
  const Quat a = Quat::Euler(0, 90, 0);
  const Quat b = Quat::Euler(-90, 0, 0);
  const Vec3 v{0.3f, -0.2f, 0.9f};
  ExpectNear((a * b) * v, a * (b * v));
  // b lifts forward to up, a (yaw) leaves up where it is.
  ExpectNear((a * b) * Vec3::Forward(), Vec3::Up());
  ExpectNear((b * a) * Vec3::Forward(), Vec3::Right());
}

TEST(Quat, EulerAnglesRoundTripAwayFromGimbalLock) {
  const Vec3 cases[] = {{10, 20, 30}, {-45, 170, -100}, {80, -30, 5}, {0, 0, 0}, {-89, 359, 181}, {30, 0, 0}};
  for (const Vec3& in : cases) {
    SCOPED_TRACE(testing::Message() << in.x << ", " << in.y << ", " << in.z);
    const Vec3 out = Quat::Euler(in).EulerAngles();
    for (float angle : {out.x, out.y, out.z}) {
      EXPECT_GE(angle, 0.0f);
      EXPECT_LT(angle, 360.0f);
    }
    // With x inside -90..90 the decomposition is unique up to whole turns.
    EXPECT_NEAR(Mathf::DeltaAngle(out.x, in.x), 0.0f, 1e-2f);
    EXPECT_NEAR(Mathf::DeltaAngle(out.y, in.y), 0.0f, 1e-2f);
    EXPECT_NEAR(Mathf::DeltaAngle(out.z, in.z), 0.0f, 1e-2f);
  }
}

TEST(Quat, EulerAnglesAtGimbalLockStillRebuildTheRotation) {
  for (const Vec3& in : {Vec3{90, 30, 20}, Vec3{-90, 10, 70}}) {
    const Quat q = Quat::Euler(in);
    ExpectSameRotation(Quat::Euler(q.EulerAngles()), q, 0.05f);
  }
}

TEST(Quat, LookRotationPointsForwardWithUpKeptUpright) {
  const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-2, 0.5f, 3}, {0, -1, 0.01f}};
  for (const Vec3& dir : dirs) {
    SCOPED_TRACE(testing::Message() << dir.x << ", " << dir.y << ", " << dir.z);
    const Quat q = Quat::LookRotation(dir);
    ExpectNear(q * Vec3::Forward(), dir.Normalized());
    const Vec3 up = q * Vec3::Up();
    EXPECT_NEAR(Vec3::Dot(up, dir.Normalized()), 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f);
    // Right stays level: no roll about the view direction.
    EXPECT_NEAR((q * Vec3::Right()).y, 0.0f, 1e-5f);
  }
  ExpectSameRotation(Quat::LookRotation(Vec3::Right()), Quat::Euler(0, 90, 0));
}

TEST(Quat, LookRotationEdgeCases) {
  EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
  // Forward parallel to up: no up can be honoured, but forward still must be.
  ExpectNear(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up());
  ExpectNear(Quat::LookRotation({0, -3, 0}) * Vec3::Forward(), Vec3::Down());
  // A custom up: looking forward with up along +x rolls the object onto its side.
  ExpectNear(Quat::LookRotation(Vec3::Forward(), Vec3::Right()) * Vec3::Up(), Vec3::Right());
}

TEST(Quat, FromToRotationTurnsOneDirectionOntoAnother) {
  struct Case {
    Vec3 from, to;
  };
  const Case cases[] = {{{1, 0, 0}, {0, 1, 0}},  {{0, 0, 2}, {1, 1, 0}},  {{1, 2, 3}, {1, 2, 3}},
                        {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-3, 0, 0}}, {{0, 1, 0}, {0, -1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z << " -> " << c.to.x << ","
                                    << c.to.y << "," << c.to.z);
    const Quat q = Quat::FromToRotation(c.from, c.to);
    ExpectNear(q * c.from.Normalized(), c.to.Normalized());
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vec3::Angle(c.from, c.to), 1e-2f);
  }
  EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());
}

TEST(Quat, InverseUndoesTheRotation) {
  const Quat q = Quat::Euler(25, -70, 140);
  const Vec3 v{1, 2, 3};
  ExpectNear(Quat::Inverse(q) * (q * v), v);
  ExpectSameRotation(q * q.Inverse(), Quat::Identity());
  EXPECT_EQ(Quat::Inverse(Quat{}), Quat::Identity());
}

TEST(Quat, AngleBetweenRotations) {
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 30, 0)), 30.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 10, 0), Quat::Euler(0, 200, 0)), 170.0f, 1e-3f);
  const Quat q = Quat::Euler(10, 20, 30);
  EXPECT_NEAR(Quat::Angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f);
  // Tiny turns must not vanish in rounding.
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);
}

TEST(Quat, SlerpAndLerpTakeTheShorterArc) {
  const Quat a = Quat::Identity();
  const Quat b = Quat::Euler(0, 90, 0);
  ExpectSameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0));
  ExpectSameRotation(Quat::Slerp(a, b, 2.0f), b);
  ExpectSameRotation(Quat::SlerpUnclamped(a, b, 2.0f), Quat::Euler(0, 180, 0));
  // The same target written as -b must not send the blend the long way round.
  const Quat negB{-b.x, -b.y, -b.z, -b.w};
  ExpectSameRotation(Quat::Slerp(a, negB, 0.5f), Quat::Euler(0, 45, 0));
  ExpectSameRotation(Quat::Lerp(a, negB, 0.5f), Quat::Euler(0, 45, 0));
  const Quat mid = Quat::Lerp(a, b, 0.3f);
  EXPECT_NEAR(Quat::Dot(mid, mid), 1.0f, 1e-5f);
  // Nearly equal inputs take the blend path and must still land in between.
  ExpectSameRotation(Quat::Slerp(a, Quat::Euler(0, 1, 0), 0.5f), Quat::Euler(0, 0.5f, 0));
}

TEST(Quat, RotateTowardsStepsWithoutPassing) {
  const Quat from = Quat::Identity();
  const Quat to = Quat::Euler(0, 90, 0);
  ExpectSameRotation(Quat::RotateTowards(from, to, 30), Quat::Euler(0, 30, 0));
  EXPECT_EQ(Quat::RotateTowards(from, to, 500), to);
  EXPECT_EQ(Quat::RotateTowards(to, to, 5), to);
}

TEST(Quat, NormalizedAndAxes) {
  const Quat q = Quat{0, 2, 0, 2}.Normalized();
  EXPECT_NEAR(Quat::Dot(q, q), 1.0f, 1e-6f);
  ExpectSameRotation(q, Quat::Euler(0, 90, 0));
  EXPECT_EQ(Quat{}.Normalized(), Quat::Identity());
  ExpectNear(q.Forward(), Vec3::Right());
  ExpectNear(q.Right(), Vec3::Back());
  ExpectNear(q.Up(), Vec3::Up());
}
