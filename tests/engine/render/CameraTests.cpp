// Camera maths: frustum size, world/viewport/screen conversions, the GL matrices, rays and
// which camera is the main one.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestScene.h"
#include "engine/math/Quat.h"

using engine::Camera;
using engine::Quat;
using engine::Screen;
using engine::Vec3;
using rendertest::AddCamera;

namespace {

// Places cameras in an engine's scene and compares their conversions with hand-worked numbers,
// with their own inverses and with one another. Viewport points carry a depth along the camera's
// forward axis in z, and that shared meaning links the viewport, screen, ray and matrix checks.
// The tests take their cameras from the fixture's scene, and the selection test depends on that
// scene starting without one. Vectors are compared per component through one helper, within a
// small tolerance.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Google Test builds a new fixture for each test, so cameras added by one test are not in the
// scene of the next.
struct CameraTest : ::testing::Test {
  engine::Engine engine;
};

}  // namespace

TEST_F(CameraTest, FrustumHeightFollowsDistanceTimesTwiceTheHalfAngleTangent) {
  struct Case {
    float fov, cameraZ, z;
  };
  // The third case looks from z 5 to z -3, a distance of -8. The height must ignore that sign: 8 *
  // 2 * tan(20°) is about 5.82.
  for (const Case c : {Case{60, -10, 0}, Case{60, -10, 20}, Case{40, 5, -3}, Case{90, 0, 7}}) {
    Camera& cam = AddCamera(engine.scene(), {0, 0, c.cameraZ});
    cam.fieldOfView = c.fov;
    // The factor 0.017453292 turns degrees into radians, which std::tan expects.
    const float expected = std::fabs(c.cameraZ - c.z) * 2.0f * std::tan(c.fov * 0.5f * 0.017453292f);
    const float d = c.z - c.cameraZ;
    EXPECT_NEAR(cam.FrustumHeightAtDistance(d), expected, 1e-4f) << "fov " << c.fov;
    // The viewport's top and bottom edges at that depth are exactly that far apart.
    const Vec3 top = cam.ViewportToWorldPoint({0.5f, 1, std::fabs(d)});
    const Vec3 bottom = cam.ViewportToWorldPoint({0.5f, 0, std::fabs(d)});
    EXPECT_NEAR(top.y - bottom.y, expected, 1e-3f);
  }
  Camera& cam = AddCamera(engine.scene(), {0, 0, -10});
  // 2 * 10 * tan(30°) is 11.547, so this camera's field of view is 60 without being set here.
  EXPECT_NEAR(cam.FrustumHeightAtDistance(10), 11.547f, 1e-3f);
  EXPECT_NEAR(cam.FrustumWidthAtDistance(10), 11.547f * 540.0f / 960.0f, 1e-3f) << "aspect from the screen";
}

TEST_F(CameraTest, WorldAndViewportPointsConvertBothWays) {
  Camera& cam = AddCamera(engine.scene(), {3, 2, -8});
  cam.transform().SetRotation(Quat::Euler(15, -20, 5));
  cam.aspect = 0.75f;
  // A point 7 units along forward lands in the middle with z 7: viewport z is a distance in world
  // units, not a 0 to 1 depth.
  ExpectNear(cam.WorldToViewportPoint(cam.transform().position() + cam.transform().forward() * 7), {0.5f, 0.5f, 7});
  for (const Vec3 viewport : {Vec3{0.5f, 0.5f, 1}, Vec3{0, 0, 10}, Vec3{1, 1, 3}, Vec3{0.2f, 0.9f, 42}}) {
    const Vec3 world = cam.ViewportToWorldPoint(viewport);
    ExpectNear(cam.WorldToViewportPoint(world), viewport);
  }
  // Up the screen is up the camera, right is right.
  const Vec3 centre = cam.ViewportToWorldPoint({0.5f, 0.5f, 5});
  EXPECT_GT(Vec3::Dot(cam.ViewportToWorldPoint({0.5f, 1, 5}) - centre, cam.transform().up()), 0);
  EXPECT_GT(Vec3::Dot(cam.ViewportToWorldPoint({1, 0.5f, 5}) - centre, cam.transform().right()), 0);
}

TEST_F(CameraTest, ScreenPointsArePixelsFromTheBottomLeft) {
  Screen::SetSize(200, 400);
  Camera& cam = AddCamera(engine.scene(), {0, 0, -10});
  const Vec3 topRight = cam.ViewportToWorldPoint({1, 1, 10});
  ExpectNear(cam.WorldToScreenPoint(topRight), {200, 400, 10});
  // Pixel (100, 200) is the middle of a 200 by 400 screen, so the point lies straight ahead: -10 +
  // 4 gives z -6.
  ExpectNear(cam.ScreenToWorldPoint({100, 200, 4}), {0, 0, -6});

  const engine::Ray ray = cam.ScreenPointToRay({150, 100, 0});
  EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
  // The near plane is measured along forward. This ray leaves off centre, so its origin is farther
  // from the camera than nearClipPlane.
  EXPECT_NEAR(cam.WorldToViewportPoint(ray.origin).z, cam.nearClipPlane, 1e-4f) << "starts on the near plane";
  // Every point of the ray falls on the same pixel.
  const Vec3 far = cam.WorldToScreenPoint(ray.GetPoint(50));
  EXPECT_NEAR(far.x, 150, 1e-2f);
  EXPECT_NEAR(far.y, 100, 1e-2f);
}

TEST_F(CameraTest, ProjectionTimesViewAgreesWithTheViewportConversion) {
  Camera& cam = AddCamera(engine.scene(), {1, 4, -6});
  cam.transform().SetRotation(Quat::Euler(25, 10, 0));
  // The view matrix stands on the right because it applies first, taking world points into camera
  // space before projection.
  const engine::Matrix4x4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix();
  for (const Vec3 viewport : {Vec3{0.5f, 0.5f, 2}, Vec3{0.1f, 0.8f, 30}, Vec3{0.95f, 0.05f, 500}}) {
    const Vec3 ndc = clip.MultiplyPoint(cam.ViewportToWorldPoint(viewport));
    // Viewport 0 to 1 becomes -1 to 1: x 0.1 gives -0.8 and y 0.8 gives 0.6.
    EXPECT_NEAR(ndc.x, viewport.x * 2 - 1, 1e-3f);
    EXPECT_NEAR(ndc.y, viewport.y * 2 - 1, 1e-3f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
  }
  // The clip planes land on the ends of the depth range.
  EXPECT_NEAR(clip.MultiplyPoint(cam.ViewportToWorldPoint({0.5f, 0.5f, cam.nearClipPlane})).z, -1, 1e-3f);
  EXPECT_NEAR(clip.MultiplyPoint(cam.ViewportToWorldPoint({0.5f, 0.5f, cam.farClipPlane})).z, 1, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMarkedCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = AddCamera(engine.scene(), {0, 0, 0}, "first");
  Camera& marked = AddCamera(engine.scene(), {0, 0, 0}, "marked");
  EXPECT_EQ(Camera::main(), &first) << "none marked: the first enabled";
  marked.isMain = true;
  EXPECT_EQ(Camera::main(), &marked);
  // isMain stays set on the disabled camera, which is why enabling it again below makes it the
  // main one without marking it anew.
  marked.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &first);
  first.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr) << "cameras of inactive objects do not count";
  marked.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &marked);
}
