// AudioListener: the ears of the scene. Sounds are heard from the first enabled listener;
// with none enabled the scene is silent.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener final : public Component {
 public:
  /// The listener sounds are heard through now, or null.
  static AudioListener* Active();

  template <class V>
  void Fields(V&) {}

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  /// The application's focus reaches the audio system through the live listener.
  void OnFocusChanged(bool focused) override;
};

}  // namespace engine
