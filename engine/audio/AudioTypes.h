// Registration of the audio module's component and definition-asset types by the names
// content files use.
#pragma once

namespace engine {

/// Registers AudioSource, AudioListener (components) and AudioClip, AudioMixer,
/// AudioMixerGroup (definition assets). Safe to call more than once.
void RegisterAudioTypes();

}  // namespace engine
