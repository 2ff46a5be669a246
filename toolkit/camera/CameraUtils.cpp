// Frustum formulas.
#include "toolkit/camera/CameraUtils.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace TAMRIK::PellorToolkit {
namespace {
// The measurements all build on the tangent of half the field of view, converted from degrees to
// radians because std::tan needs them.
constexpr float kDegToRad = 0.017453292f;
float HalfFovTan(const engine::Camera& cam) { return std::tan(cam.fieldOfView * 0.5f * kDegToRad); }
}  // namespace

float CameraUtils::GetFrustumHeightAtZ(const engine::Camera& cam, float z) {
  return std::fabs(cam.transform().position().z - z) * 2.0f * HalfFovTan(cam);
}

float CameraUtils::GetFrustumWidthAtZ(const engine::Camera& cam, float z) {
  return GetFrustumHeightAtZ(cam, z) * cam.EffectiveAspect();
}

CamBounds CameraUtils::GetCamBounds(const engine::Camera& cam, float z) {
  const float h = GetFrustumHeightAtZ(cam, z);
  const float y = cam.transform().position().y;
  return {y + h / 2, y - h / 2};
}

float CameraUtils::GetCamZForFrustumWidthAtZ(const engine::Camera& cam, float z, float width) {
  // The negative factor puts the camera on the lower-z side. With z 0, width 20, a 90 degree field
  // of view and aspect 2, it gives 20 / -4 = -5.
  return z + width / (HalfFovTan(cam) * -2.0f * cam.EffectiveAspect());
}

}  // namespace TAMRIK::PellorToolkit
