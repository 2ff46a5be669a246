// SFX: a sound-effect description that components hold as a field and play on demand: a clip,
// an optional template to clone for each play, an optional mixer group.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "toolkit/audio/SFXInstance.h"

namespace TAMRIK::PellorToolkit {

struct SFX {
  /// Cloned for each play; when empty a plain 2D source is built.
  engine::Ref<SFXInstance> customTemplate;
  /// Given to the instance's source; when empty the template's own clip plays.
  engine::Ref<engine::AudioClip> clip;
  /// Routes the instance's source to this group when set.
  engine::Ref<engine::AudioMixerGroup> group;

  /// True when a play would make a sound object (a template or a clip is set).
  bool IsSet() const { return customTemplate.Get() != nullptr || clip.Get() != nullptr; }

  /// Plays a new instance under parent (at its origin). Null when neither template nor clip is
  /// set. The instance removes itself when the sound ends.
  SFXInstance* Play(engine::Transform* parent) const;
  /// Creates the instance (template clone or default) under parent at local position zero.
  SFXInstance& Instanciate(engine::Transform* parent) const;
  /// An object with a 2D play-on-awake source and a self-destroying SFXInstance.
  SFXInstance& createDefaultInstance(engine::Transform* parent) const;

  template <class V>
  void Fields(V& v) {
    v("customTemplate", customTemplate);
    v("clip", clip);
    v("group", group);
  }
};

}  // namespace TAMRIK::PellorToolkit
