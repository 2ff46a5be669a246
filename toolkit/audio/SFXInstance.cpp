// SFXInstance: self-removal once the sound ended and the pitch shifts.
#include "toolkit/audio/SFXInstance.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"

namespace TAMRIK::PellorToolkit {

// An instance finds its source on creation and polls it every frame. With autoDestroyOnEnd set, it
// destroys its object once the source is missing or silent, or on disable. The tables hold
// semitone steps that RisingPitchShiftingScale sums into one shift for
// RisingPitchShiftingSemiTone.
const std::vector<std::int32_t> SFXInstance::majorScale = {2, 2, 1, 2, 2, 2, 1};
// Climbs 12 semitones, then descends 12, so 14 steps end on the starting pitch.
const std::vector<std::int32_t> SFXInstance::majorScaleMirrored = {2, 2, 1, 2, 2, 2, 1, -1, -2, -2, -2, -1, -2, -2};
const std::vector<std::int32_t> SFXInstance::majorScaleLoop = {2, 2, 1, 2, 2, 2, -13};
const std::vector<std::int32_t> SFXInstance::test = {2, 2, 1, -5, 0, 2, 2, 1, 2, -7};

void SFXInstance::OnCreated() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void SFXInstance::OnFrame() {
  if (!autoDestroyOnEnd) return;
  engine::AudioSource* source = audioSource.Get();
  if ((!source || !source->isPlaying()) && !gameObject().IsDestroying()) engine::Destroy(gameObject());
}

void SFXInstance::OnDisabled() {
  // A disabled parent silences the effect at once: the object goes with it.
  if (!autoDestroyOnEnd) return;
  if (engine::AudioSource* source = audioSource.Get()) source->Stop();
  if (!gameObject().IsDestroying()) engine::Destroy(gameObject());
}

void SFXInstance::RisingPitchShiftingSemiTone(std::int32_t semitoneCount) {
  if (engine::AudioSource* source = audioSource.Get())
    source->SetPitch(std::pow(1.06f, static_cast<float>(semitoneCount)));
}

void SFXInstance::RisingPitchShiftingScale(const std::vector<std::int32_t>& scale, std::int32_t count) {
  std::int32_t sum = 0;
  // An empty scale would make the modulo divide by zero, so the sum stays 0. For majorScale and
  // count 9, a full pass gives 12 and two more steps make 16.
  if (!scale.empty())
    for (std::int32_t i = 0; i < count; ++i) sum += scale[static_cast<std::size_t>(i) % scale.size()];
  RisingPitchShiftingSemiTone(sum);
}

}  // namespace TAMRIK::PellorToolkit
