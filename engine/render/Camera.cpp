// Camera matrices and point conversions (left-handed world, GL-style view space), and the
// list of enabled cameras that Camera::main() picks from.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"

namespace engine {
// Joining the list at the moment of enabling is what gives AllCameras() its order, and main()
// relies on that order.
void Camera::OnEnabled() { listing_.Add(this); }

void Camera::OnDisabled() { listing_.Remove(); }

const std::vector<Camera*>& Camera::AllCameras() { return EnabledList<Camera>::All(); }

Camera* Camera::main() {
  // When several cameras are marked isMain, the one enabled first wins.
  const auto& list = EnabledList<Camera>::All();
  for (Camera* c : list)
    if (c->isMain) return c;
  return list.empty() ? nullptr : list.front();
}

// A negative aspect falls back to the screen's just as 0 does.
float Camera::EffectiveAspect() const { return aspect > 0 ? aspect : Screen::aspect(); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Placement without scale: a scaled camera object must not stretch the view.
  const Matrix4x4 cameraToWorld = Matrix4x4::TRS(t.position(), t.rotation(), Vec3::One());
  // The inverse alone would put points in front of the camera at positive z. The flip turns a
  // point 5 units ahead into view z = -5.
  return Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, EffectiveAspect(), nearClipPlane, farClipPlane);
}

float Camera::FrustumHeightAtDistance(float d) const {
  // Half the view's height at distance 1 is the tangent of half the angle, so 60 degrees at
  // distance 10 gives 2 * 10 * 0.577, about 11.5.
  return std::fabs(d) * 2.0f * std::tan(fieldOfView * 0.5f * Mathf::kDeg2Rad);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec3 local = transform().rotation().Inverse() * (world - transform().position());
  const float halfH = std::tan(fieldOfView * 0.5f * Mathf::kDeg2Rad);
  const float halfW = halfH * EffectiveAspect();
  // At zero depth the point sits in the camera's own plane and has no viewport position;
  // the centre is a harmless answer.
  if (local.z == 0) return {0.5f, 0.5f, 0};
  // Dividing by depth gives the perspective: with halfW = 1, a point at local x = 1, z = 2 lands
  // at viewport x = 0.75.
  return {0.5f + 0.5f * local.x / (local.z * halfW), 0.5f + 0.5f * local.y / (local.z * halfH), local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const float halfH = std::tan(fieldOfView * 0.5f * Mathf::kDeg2Rad);
  const float halfW = halfH * EffectiveAspect();
  // Undoes WorldToViewportPoint: 0..1 becomes -1..1, then is widened by the view's half size at
  // that depth.
  const Vec3 local{(viewport.x * 2 - 1) * halfW * viewport.z, (viewport.y * 2 - 1) * halfH * viewport.z, viewport.z};
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(
      {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
  const Vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  const Vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1});
  // Both points lie on the same line through the camera's position, one unit of depth apart, so
  // their difference is the ray's direction.
  return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  return ViewportPointToRay(
      {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), 0});
}

}  // namespace engine
