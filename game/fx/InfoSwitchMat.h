// Hides a particle system or a trail by giving it an invisible material instead of switching
// it off, so it keeps simulating and shows again at once, with its history, when made visible.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {
class ParticleSystemRenderer;
class TrailRenderer;
}  // namespace engine

class InfoSwitchMat : public engine::Component {
 public:
  /// Worn while visible.
  engine::Ref<engine::Material> defaultMat;
  /// Worn while hidden.
  engine::Ref<engine::Material> invisibleMat;
  /// Optional; need not be on this object.
  engine::Ref<engine::ParticleSystemRenderer> particleSystem;
  /// Optional; need not be on this object.
  engine::Ref<engine::TrailRenderer> trailRenderer;

  template <class V>
  void Fields(V& v) {
    v("defaultMat", defaultMat);
    v("invisibleMat", invisibleMat);
    v("particleSystem", particleSystem);
    v("trailRenderer", trailRenderer);
  }

  /// Gives the particle system, then the trail (each when set and alive) defaultMat when
  /// visible, else invisibleMat. Neither renderer is ever enabled or disabled here.
  void SwitchMatVisible(bool visible);
};
