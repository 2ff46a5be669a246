// SFXInstance: the component on each playing sound effect. It removes its object when the
// sound ends and can raise the pitch by semitones or along a musical scale.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace TAMRIK::PellorToolkit {

class SFXInstance : public engine::Component {
 public:
  /// Destroy the object once the sound stopped (or when this component is disabled).
  bool autoDestroyOnEnd = true;
  /// The source playing the effect; found on the same object when empty.
  engine::Ref<engine::AudioSource> audioSource;

  /// Semitone steps for RisingPitchShiftingScale.
  static const std::vector<std::int32_t> majorScale;
  static const std::vector<std::int32_t> majorScaleMirrored;
  static const std::vector<std::int32_t> majorScaleLoop;
  static const std::vector<std::int32_t> test;

  /// Pitch = 1.06 ^ semitoneCount.
  void RisingPitchShiftingSemiTone(std::int32_t semitoneCount);
  /// Pitch raised by the sum of the first count steps of scale (wrapping round); count 0 is 1.
  void RisingPitchShiftingScale(const std::vector<std::int32_t>& scale, std::int32_t count);

  template <class V>
  void Fields(V& v) {
    v("autoDestroyOnEnd", autoDestroyOnEnd);
    v("audioSource", audioSource);
  }

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnDisabled() override;
};

}  // namespace TAMRIK::PellorToolkit
