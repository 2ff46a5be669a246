// AudioMixer: the groups sources are routed through and the volume parameters it exposes by
// name. Setting a parameter changes the group's volume and is heard at once on its sources.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioMixer final : public Asset {
 public:
  std::vector<Ref<AudioMixerGroup>> groups;

  /// Sets the exposed parameter name (a group's volume, in decibels). False, with a warning,
  /// when the mixer exposes no such parameter.
  bool SetFloat(const std::string& name, float value);
  /// The parameter's value; false when there is no such parameter.
  bool GetFloat(const std::string& name, float& value) const;
  /// The first group of that name, or null.
  AudioMixerGroup* FindGroup(const std::string& groupName) const;

  template <class V>
  void Fields(V& v) {
    v("groups", groups);
  }
};

}  // namespace engine
