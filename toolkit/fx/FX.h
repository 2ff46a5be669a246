// FX: a pooled one-shot effect. Playing a template takes an instance from its pool, places it
// at a spawner, fires its animation trigger, plays its particle systems and sound, and can
// shake the camera through the FXCamAnimator on the main camera.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "toolkit/audio/SFX.h"
#include "toolkit/audio/SFXInstance.h"

namespace TAMRIK::PellorToolkit {

class FX : public engine::Component {
 public:
  /// Fired with the trigger "Play" at every play; may be empty.
  engine::Ref<engine::Animator> animator;
  /// Played and stopped in order.
  std::vector<engine::Ref<engine::ParticleSystem>> particlesArray;
  /// Played under the instance at every play when set.
  SFX soundFx;
  /// Trigger fired on the main camera's FXCamAnimator; empty for none.
  std::string cameraTrigger;
  /// Where instances appear when no spawner is given.
  engine::Ref<engine::Transform> defaultSpawningCont;
  /// A single particle system, kept for older content (prefer particlesArray); still played
  /// and stopped, before the array.
  engine::Ref<engine::ParticleSystem> particles;
  /// The sound of the last play, while it lasts.
  engine::Ref<SFXInstance> SfxInstance;

  template <class V>
  void Fields(V& v) {
    v("animator", animator);
    v("particlesArray", particlesArray);
    v("soundFx", soundFx);
    v("cameraTrigger", cameraTrigger);
    v("defaultSpawningCont", defaultSpawningCont);
    v("particles", particles);
  }

  /// On a template: an instance from its pool (a clone when the template is not pooled),
  /// under otherParent, else under the spawner (spawnerObj, else defaultSpawningCont), then
  /// played; when it has a parent it takes the spawner's world position and rotation.
  FX* PlayInstance(engine::Transform* spawnerObj = nullptr, engine::Transform* otherParent = nullptr) const;
  /// PlayInstance with neither spawner nor parent (for scene events).
  void PlayNow();
  /// fx->PlayInstance(...) when fx is set, else nothing (null).
  static FX* TryPlayInstance(const FX* fx, engine::Transform* spawnerObj = nullptr,
                             engine::Transform* otherParent = nullptr);
  /// Fires the animation, the particles, the sound and the camera trigger of this instance.
  void PlayInternal();
  void PlayParticles();
  void StopParticles();
};

}  // namespace TAMRIK::PellorToolkit
