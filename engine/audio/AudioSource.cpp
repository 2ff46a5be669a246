// AudioSource: playback state, handed to the audio system's voices. Without a sound device a
// source still plays on the game clock (it is "playing" for the clip's length), so whatever
// waits for a sound to end behaves the same with or without sound.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
AudioSystem* LiveSystem() {
  AudioSystem* s = AudioSystem::Current();
  return s && s->HasDevice() ? s : nullptr;
}
}  // namespace

AudioSource::~AudioSource() {
  if (AudioSystem* s = AudioSystem::Current()) s->StopSource(*this);
}

void AudioSource::Play() {
  AudioClip* c = clip.Get();
  if (!c || !c->IsLoaded()) return;
  playing_ = true;
  paused_ = false;
  silentStart_ = Time::UnscaledTime();
  silentPausedAt_ = -1;
  if (AudioSystem* s = LiveSystem()) {
    s->PlaySource(*this);
    playing_ = voice_ >= 0;
  }
}

void AudioSource::Stop() {
  if (AudioSystem* s = AudioSystem::Current()) s->StopSource(*this);
  playing_ = paused_ = false;
}

void AudioSource::Pause() {
  if (!isPlaying() || paused_) return;
  paused_ = true;
  silentPausedAt_ = Time::UnscaledTime();
  if (AudioSystem* s = LiveSystem()) s->PauseSource(*this, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (silentPausedAt_ >= 0) silentStart_ += Time::UnscaledTime() - silentPausedAt_;
  silentPausedAt_ = -1;
  if (AudioSystem* s = LiveSystem()) s->PauseSource(*this, false);
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (AudioSystem* s = LiveSystem()) return s->SourcePlaying(*this);
  if (paused_ || loop) return true;
  const AudioClip* c = clip.Get();
  const float length = c ? c->length() / std::max(0.01f, pitch) : 0.0f;
  return Time::UnscaledTime() - silentStart_ < length;
}

float AudioSource::time() const {
  if (!playing_) return 0.0f;
  if (AudioSystem* s = LiveSystem()) return s->SourceTime(*this);
  const float at = paused_ && silentPausedAt_ >= 0 ? silentPausedAt_ : Time::UnscaledTime();
  return (at - silentStart_) * pitch;
}

void AudioSource::Apply() {
  if (AudioSystem* s = LiveSystem()) s->ApplyParams(*this);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  Apply();
}
void AudioSource::SetPitch(float p) {
  pitch = p;
  Apply();
}
void AudioSource::SetLoop(bool l) {
  loop = l;
  Apply();
}
void AudioSource::SetSpatialBlend(float b) {
  spatialBlend = b;
  Apply();
}
void AudioSource::SetOutput(AudioMixerGroup* group) {
  outputAudioMixerGroup = group;
  Apply();
}
void AudioSource::SetClip(AudioClip* c) {
  // A new clip takes effect at the next Play, as the old one is stopped.
  if (clip.Get() != c && playing_) Stop();
  clip = c;
}

void AudioSource::OnEnabled() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisabled() { Stop(); }

}  // namespace engine
