// AudioMixerGroup: one bus of the audio mixer (master, music, effects). A group's volume in
// decibels multiplies into every source routed to it and to its child groups.
#pragma once

#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioMixerGroup final : public Asset {
 public:
  /// Shown name ("Music").
  std::string groupName;
  /// The group this one feeds into; none for the master group.
  Ref<AudioMixerGroup> parent;
  /// The group's volume in decibels (0 is unchanged, −80 and below is silence).
  float volumeDb = 0.0f;
  /// Name under which the mixer exposes this group's volume ("MusicVolume"); empty for none.
  std::string exposedVolume;

  const std::string& Name() const override { return groupName; }
  void SetName(std::string name) override { groupName = std::move(name); }

  /// Linear gain of this group and all its parents together.
  float EffectiveGain() const;

  template <class V>
  void Fields(V& v) {
    v("groupName", groupName);
    v("parent", parent);
    v("volumeDb", volumeDb);
    v("exposedVolume", exposedVolume);
  }
};

/// Decibels to a linear gain (−80 dB and below is 0).
float DecibelsToGain(float db);

}  // namespace engine
