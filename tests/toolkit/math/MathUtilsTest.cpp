// Tests of the quaternion smoothing step: it settles on the target, takes the short way to a
// target given on the far hemisphere, keeps its velocity tangent and stands still at dt = 0.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "toolkit/math/MathUtils.h"

using engine::Mathf;
using engine::Quat;
using TAMRIK::PellorToolkit::MathUtils;

namespace {

Quat Negated(Quat q) { return {-q.x, -q.y, -q.z, -q.w}; }

}  // namespace

TEST(MathUtilsSmoothDamp, SettlesOnTheTargetWithUnitResults) {
  Quat rot = Quat::Euler(10, -40, 5);
  const Quat target = Quat::Euler(-20, 75, 0);
  Quat deriv{};
  float lastAngle = Quat::Angle(rot, target);
  for (int i = 0; i < 300; ++i) {
    rot = MathUtils::SmoothDamp(rot, target, deriv, 0.2f, 0.02f);
    ASSERT_NEAR(Quat::Dot(rot, rot), 1.0f, 1e-5f) << "step " << i;
    const float angle = Quat::Angle(rot, target);
    ASSERT_LE(angle, lastAngle + 1e-3f) << "step " << i;
    lastAngle = angle;
  }
  EXPECT_LT(Quat::Angle(rot, target), 0.01f);
}

TEST(MathUtilsSmoothDamp, FarHemisphereTargetIsReachedTheShortWay) {
  // -target is the same 60 degree turn; chasing its components directly would swing the
  // rotation through 300 degrees. The step must close the gap from the first step on.
  const Quat target = Quat::Euler(0, 60, 0);
  const Quat far = Negated(target);
  ASSERT_LT(Quat::Dot(Quat::Identity(), far), 0.0f);
  Quat rot = Quat::Identity();
  Quat deriv{};
  float lastAngle = Quat::Angle(rot, target);
  for (int i = 0; i < 300; ++i) {
    rot = MathUtils::SmoothDamp(rot, far, deriv, 0.15f, 0.02f);
    const float angle = Quat::Angle(rot, target);
    ASSERT_LE(angle, lastAngle + 1e-3f) << "step " << i;
    // Always on the yaw arc between the start and the target, never past +-180.
    ASSERT_GE((rot * engine::Vec3::Forward()).z, 0.49f) << "step " << i;
    lastAngle = angle;
  }
  EXPECT_LT(Quat::Angle(rot, target), 0.01f);
}

TEST(MathUtilsSmoothDamp, VelocityStaysTangentToTheResult) {
  Quat rot = Quat::Identity();
  Quat deriv{};
  const Quat target = Quat::Euler(45, 30, 0);
  for (int i = 0; i < 5; ++i) {
    rot = MathUtils::SmoothDamp(rot, target, deriv, 0.3f, 0.02f);
    EXPECT_NEAR(Quat::Dot(deriv, rot), 0.0f, 1e-5f) << "step " << i;
  }
  EXPECT_GT(Quat::Dot(deriv, deriv), 0.0f);
}

TEST(MathUtilsSmoothDamp, NoTimeStepReturnsRotAndKeepsDeriv) {
  const Quat rot = Quat::Euler(0, 20, 0);
  const Quat before{0.1f, -0.2f, 0.3f, 0.05f};
  for (float dt : {0.0f, -0.02f}) {
    Quat deriv = before;
    EXPECT_EQ(MathUtils::SmoothDamp(rot, Quat::Euler(0, 90, 0), deriv, 0.2f, dt), rot) << dt;
    EXPECT_EQ(deriv, before) << dt;
  }
}

TEST(MathUtilsSmoothDamp, WithoutTimeStepUsesTheEngineClock) {
  const Quat rot = Quat::Identity();
  const Quat target = Quat::Euler(0, 90, 0);

  engine::Time::Mutable().deltaTime = 0.05f;
  Quat frameDeriv{};
  Quat explicitDeriv{};
  EXPECT_EQ(MathUtils::SmoothDamp(rot, target, frameDeriv, 0.2f),
            MathUtils::SmoothDamp(rot, target, explicitDeriv, 0.2f, 0.05f));
  EXPECT_EQ(frameDeriv, explicitDeriv);

  // Inside a physics step the step time is the fixed one.
  engine::Time::Mutable().inPhysicsStep = true;
  Quat physicsDeriv{};
  explicitDeriv = {};
  EXPECT_EQ(MathUtils::SmoothDamp(rot, target, physicsDeriv, 0.2f),
            MathUtils::SmoothDamp(rot, target, explicitDeriv, 0.2f, engine::Time::FixedDeltaTime()));

  // A paused clock moves nothing.
  engine::Time::Mutable().inPhysicsStep = false;
  engine::Time::Mutable().deltaTime = 0;
  Quat pausedDeriv{};
  EXPECT_EQ(MathUtils::SmoothDamp(rot, target, pausedDeriv, 0.2f), rot);
}
