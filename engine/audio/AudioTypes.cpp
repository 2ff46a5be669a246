// Registration of the audio types.
#include "engine/audio/AudioTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/events/EditorEvent.h"

namespace engine {

// Fills the type registry and the method table with the audio module's names once per process; the
// static flag makes later calls return without registering again.
void RegisterAudioTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::Register<AudioSource>("AudioSource");
  TypeRegistry::Register<AudioListener>("AudioListener");
  TypeRegistry::Register<AudioClip>("AudioClip");
  TypeRegistry::Register<AudioMixer>("AudioMixer");
  TypeRegistry::Register<AudioMixerGroup>("AudioMixerGroup");
  // Of the five types, only AudioSource gets methods here, which makes Play and Stop reachable by
  // name.
  RegisterMethod<AudioSource>("Play", &AudioSource::Play);
  RegisterMethod<AudioSource>("Stop", &AudioSource::Stop);
}

}  // namespace engine
