// RenderSettings: the scene-wide look that is not tied to one light or camera: the ambient
// colour and the linear distance fog.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/math/Color.h"

namespace engine {

/// Put one in a scene; without one the defaults below apply.
class RenderSettings final : public Component {
 public:
  /// Light that reaches every lit surface, whatever it faces.
  Color ambientLight{0.35f, 0.37f, 0.42f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  /// Distance in front of the camera where the fog starts, and where it hides everything.
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  /// Under a sky gradient the fog takes the sky's colour behind each pixel, so what it hides
  /// melts into the sky instead of showing as a band of fog colour at the horizon.
  bool fogSky = false;

  template <class V>
  void Fields(V& v) {
    v("ambientLight", ambientLight);
    v("fog", fog);
    v("fogColor", fogColor);
    v("fogStartDistance", fogStartDistance);
    v("fogEndDistance", fogEndDistance);
    v("fogSky", fogSky);
  }

  /// The first enabled settings, or null.
  static RenderSettings* Active();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  EnabledList<RenderSettings> listing_;
};

}  // namespace engine
