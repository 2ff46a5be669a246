// Camera: a perspective view of the scene (field of view, clip planes, aspect), how it clears
// the screen (colour or sky gradient), its draw order among cameras, and the conversions
// between world, viewport and screen points.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Ray.h"

namespace engine {

/// What the camera draws before the scene: a solid colour, a vertical sky gradient, only a
/// depth clear (to draw over another camera), or nothing.
enum class CameraClearFlags { SolidColor, SkyGradient, DepthOnly, Nothing };

/// Viewport coordinates run from (0, 0) at the bottom left of the screen to (1, 1) at the top
/// right; screen coordinates are pixels from the bottom left. In both, z is the distance in
/// front of the camera along its forward axis, in world units.
class Camera final : public Component {
 public:
  /// Vertical field of view, degrees.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  /// Width over height; 0 or less takes the screen's.
  float aspect = 0;
  CameraClearFlags clearFlags = CameraClearFlags::SkyGradient;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  Color skyTopColor{0.33f, 0.55f, 0.85f, 1};
  Color skyBottomColor{0.80f, 0.88f, 0.95f, 1};
  /// Cameras draw from the lowest depth to the highest.
  float depth = 0;
  /// Bit n set: objects on layer n are drawn.
  int cullingMask = -1;
  /// The camera that Camera::main() prefers.
  bool isMain = false;

  template <class V>
  void Fields(V& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("aspect", aspect);
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
    v("skyTopColor", skyTopColor);
    v("skyBottomColor", skyBottomColor);
    v("depth", depth);
    v("cullingMask", cullingMask);
    v("isMain", isMain);
  }

  /// The aspect in use: the set one, else the screen's.
  float EffectiveAspect() const;
  /// Pixel size of what the camera draws to (the screen).
  int pixelWidth() const;
  int pixelHeight() const;

  /// World to the camera's view space, which looks down -z (the GL convention the projection
  /// expects): a point d units in front of the camera has view z = -d.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vec3 WorldToViewportPoint(Vec3 world) const;
  /// The world point at viewport (x, y) and distance z in front of the camera.
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// The ray from the near plane through a screen pixel (z is ignored).
  Ray ScreenPointToRay(Vec3 screen) const;
  Ray ViewportPointToRay(Vec3 viewport) const;

  /// Height and width of the view at distance d in front of the camera.
  float FrustumHeightAtDistance(float d) const;
  float FrustumWidthAtDistance(float d) const { return FrustumHeightAtDistance(d) * EffectiveAspect(); }

  /// The first enabled camera marked isMain, else the first enabled camera; null when none.
  static Camera* main();
  /// Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& AllCameras();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  EnabledList<Camera> listing_;
};

}  // namespace engine
