// AudioSource: playback state, handed to the audio system's voices.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioSource::~AudioSource() = default;

void AudioSource::Play() {
  if (!clip) return;
  playing_ = true;
  paused_ = false;
}
void AudioSource::Stop() { playing_ = paused_ = false; }
void AudioSource::Pause() { paused_ = playing_; }
void AudioSource::UnPause() { paused_ = false; }
bool AudioSource::isPlaying() const { return playing_; }
float AudioSource::time() const { return 0.0f; }
void AudioSource::SetVolume(float v) { volume = v; }
void AudioSource::SetPitch(float p) { pitch = p; }
void AudioSource::SetLoop(bool l) { loop = l; }
void AudioSource::SetSpatialBlend(float b) { spatialBlend = b; }
void AudioSource::SetOutput(AudioMixerGroup* group) { outputAudioMixerGroup = group; }
void AudioSource::SetClip(AudioClip* c) { clip = c; }
void AudioSource::OnEnabled() {
  if (playOnAwake) Play();
}
void AudioSource::OnDisabled() { Stop(); }

}  // namespace engine
