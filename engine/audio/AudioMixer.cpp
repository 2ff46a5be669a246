// AudioMixer: exposed volume parameters by name.
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

// The first group whose exposedVolume matches takes the value, so a later duplicate is not
// reached. An empty name matches nothing, because empty marks a group that exposes none.
bool AudioMixer::SetFloat(const std::string& name, float value) {
  for (const auto& ref : groups)
    if (AudioMixerGroup* g = ref.Get(); g && !name.empty() && g->exposedVolume == name) {
      g->volumeDb = value;
      // Voices hold a gain already computed, so it must be worked out again for the change to be
      // heard.
      if (AudioSystem* system = AudioSystem::Current()) system->RefreshGains();
      return true;
    }
  Log::Warning("AudioMixer: no exposed parameter \"" + name + "\"");
  return false;
}

// On false, value is left untouched.
bool AudioMixer::GetFloat(const std::string& name, float& value) const {
  for (const auto& ref : groups)
    if (AudioMixerGroup* g = ref.Get(); g && !name.empty() && g->exposedVolume == name) {
      value = g->volumeDb;
      return true;
    }
  return false;
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& groupName) const {
  for (const auto& ref : groups)
    if (AudioMixerGroup* g = ref.Get(); g && g->groupName == groupName) return g;
  return nullptr;
}

}  // namespace engine
