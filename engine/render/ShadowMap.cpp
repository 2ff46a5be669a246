// Fitting the directional light's shadow map to the camera's view.
#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"

namespace engine {

ShadowFit FitShadowMap(const Camera& camera, Vec3 lightDirection, float distance, int resolution) {
  const Transform& t = camera.transform();
  const Quat rotation = t.rotation();
  const Vec3 eye = t.position();
  const Vec3 forward = rotation * Vec3::Forward();
  const float halfH = std::tan(camera.fieldOfView * 0.5f * Mathf::kDeg2Rad);
  const float halfW = halfH * camera.EffectiveAspect();
  const float nearD = camera.nearClipPlane, farD = std::max(distance, nearD + 0.01f);

  // The sphere through the slice's far corners whose centre lies on the view axis: its size
  // depends only on the camera's settings, so the map's scale stays put as the camera moves.
  const float farHalf2 = (halfW * halfW + halfH * halfH) * farD * farD;
  const float nearHalf2 = (halfW * halfW + halfH * halfH) * nearD * nearD;
  // Centre at depth c with equal distance to a near and a far corner:
  // (c - n)^2 + nh2 = (f - c)^2 + fh2.
  float c = (farD * farD + farHalf2 - nearD * nearD - nearHalf2) / (2 * (farD - nearD));
  c = std::clamp(c, nearD, farD);
  const float radius = std::sqrt((farD - c) * (farD - c) + farHalf2);

  ShadowFit fit;
  fit.radius = radius;
  fit.center = eye + forward * c;

  Vec3 dir = lightDirection.Normalized();
  if (dir.SqrMagnitude() < 0.5f) dir = {0, -1, 0};
  const Vec3 lightUp = std::fabs(dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
  const Quat lightRotation = Quat::LookRotation(dir, lightUp);
  const Matrix4x4 lightView =
      Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(Vec3::Zero(), lightRotation, Vec3::One()).Inverse();

  Vec3 lc = lightView.MultiplyPoint3x4(fit.center);
  // Whole texels only: the same world point falls on the same texel from frame to frame.
  const float texel = 2 * radius / static_cast<float>(std::max(resolution, 1));
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  const float depth = -lc.z;
  const Matrix4x4 projection = Matrix4x4::Ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                                depth - radius - kShadowCasterReach, depth + radius);
  fit.viewProjection = projection * lightView;
  return fit;
}

Matrix4x4 ShadowTextureMatrix(const Matrix4x4& viewProjection) {
  Matrix4x4 bias = Matrix4x4::Identity();
  for (int i = 0; i < 3; ++i) {
    bias(i, i) = 0.5f;
    bias(i, 3) = 0.5f;
  }
  return bias * viewProjection;
}

}  // namespace engine
