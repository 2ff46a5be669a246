// Light: the scene's directional light (sun): colour and intensity, shining along its
// object's forward axis.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional };

class Light final : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;
  /// Casts shadows through one shadow map that follows the camera.
  bool shadows = false;
  /// Share of the light's direct light a shadow takes away (0 none, 1 all).
  float shadowStrength = 0.8f;
  /// Shadows reach this far in front of the camera, fading out over their last fifth.
  float shadowDistance = 40;
  /// Texels along each side of the shadow map.
  int shadowResolution = 1024;

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("color", color);
    v("intensity", intensity);
    v("shadows", shadows);
    v("shadowStrength", shadowStrength);
    v("shadowDistance", shadowDistance);
    v("shadowResolution", shadowResolution);
  }

  /// The light that lit materials use: the first enabled one; null when none (they are then
  /// lit by the ambient colour alone).
  static Light* Active();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  EnabledList<Light> listing_;
};

}  // namespace engine
