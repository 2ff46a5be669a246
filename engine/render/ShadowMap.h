// ShadowMap: where the directional light's shadow map lies this frame. It covers the part of
// the camera's view nearer than the light's shadow distance, and moves in whole texels so
// that shadow edges do not crawl while the camera follows the runner.
#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec3.h"

namespace engine {

class Camera;

/// Shadow casters upstream of the covered region (towards the light) still cast into it.
constexpr float kShadowCasterReach = 40;

struct ShadowFit {
  /// World to the light's clip space (x, y, z in -1..1 inside the map).
  Matrix4x4 viewProjection = Matrix4x4::Identity();
  /// Radius of the covered sphere and its world centre.
  float radius = 0;
  Vec3 center{0, 0, 0};
};

/// The orthographic light view over the sphere around the camera's view from its near plane
/// to distance, for a light travelling along lightDirection and a square map of resolution
/// texels.
ShadowFit FitShadowMap(const Camera& camera, Vec3 lightDirection, float distance, int resolution);

/// World to shadow-map texture space: x, y in 0..1 across the map, z the depth in 0..1.
Matrix4x4 ShadowTextureMatrix(const Matrix4x4& viewProjection);

}  // namespace engine
