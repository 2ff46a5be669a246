// Frustum measurements for a perspective camera looking along +z: the frustum's height and
// width at a depth, its top and bottom there, and the camera z that fits a width at a depth.
#pragma once

#include "engine/render/Camera.h"

namespace TAMRIK::PellorToolkit {

/// The frustum's top and bottom world y at a depth.
struct CamBounds {
  float top = 0;
  float bottom = 0;
};

class CameraUtils {
 public:
  CameraUtils() = delete;
  /// |camera z - z| * 2 * tan(fov / 2), fov being the camera's vertical field of view.
  static float GetFrustumHeightAtZ(const engine::Camera& cam, float z);
  /// The height at z times the camera's aspect (width over height).
  static float GetFrustumWidthAtZ(const engine::Camera& cam, float z);
  /// Camera y plus and minus half the height at z.
  static CamBounds GetCamBounds(const engine::Camera& cam, float z);
  /// The camera z at which the frustum is width wide at depth z.
  static float GetCamZForFrustumWidthAtZ(const engine::Camera& cam, float z, float width);
};

}  // namespace TAMRIK::PellorToolkit
