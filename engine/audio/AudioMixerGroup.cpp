// AudioMixerGroup: decibel conversion and the gain of a group chain.
#include "engine/audio/AudioMixerGroup.h"

#include <cmath>

namespace engine {

float DecibelsToGain(float db) {
  if (db <= -80.0f) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  int depth = 0;
  // The depth bound keeps a parent loop in bad content from hanging the game.
  for (const AudioMixerGroup* g = this; g && depth < 16; g = g->parent.Get(), ++depth)
    gain *= DecibelsToGain(g->volumeDb);
  return gain;
}

}  // namespace engine
