// Frustum measurements of a perspective camera.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "toolkit/camera/CameraUtils.h"

using TAMRIK::PellorToolkit::CameraUtils;

TEST(CameraUtils, FrustumSizeBoundsAndFittingDistance) {
  engine::Engine engine;
  engine::GameObject& go = engine.scene().CreateGameObject("cam");
  auto& cam = go.AddComponent<engine::Camera>();
  cam.fieldOfView = 60;
  cam.aspect = 0.5f;
  go.transform().SetPosition({0, 2, -10});

  EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(cam, 0), 11.547f, 1e-3f);
  EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(cam, -20), 11.547f, 1e-3f) << "distance is absolute";
  EXPECT_NEAR(CameraUtils::GetFrustumWidthAtZ(cam, 0), 5.7735f, 1e-3f);
  auto bounds = CameraUtils::GetCamBounds(cam, 0);
  EXPECT_NEAR(bounds.top, 2 + 5.7735f, 1e-3f);
  EXPECT_NEAR(bounds.bottom, 2 - 5.7735f, 1e-3f);

  // Moving the camera to the returned z makes the frustum exactly that wide at depth z.
  const float z = CameraUtils::GetCamZForFrustumWidthAtZ(cam, 5, 8);
  EXPECT_LT(z, 5);
  go.transform().SetPosition({0, 2, z});
  EXPECT_NEAR(CameraUtils::GetFrustumWidthAtZ(cam, 5), 8, 1e-3f);
}
