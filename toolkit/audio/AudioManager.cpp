// AudioManager: group switches through the mixer's exposed volumes, music and its cross-fade.
#include "toolkit/audio/AudioManager.h"

#include "engine/core/Time.h"

namespace TAMRIK::PellorToolkit {

namespace {
constexpr float kEnabledDb = 0.0f;
// As an amplitude, -100 dB is a factor of 0.00001, in effect silence, while 0 dB leaves the
// group's level unchanged.
constexpr float kDisabledDb = -100.0f;
}  // namespace

void AudioManager::Setup(bool masterEnabled, bool sfxEnabled, bool musicEnabled) {
  SetMasterEnabled(masterEnabled);
  SetMusicEnabled(musicEnabled);
  SetSFXEnabled(sfxEnabled);
}

void AudioManager::SetMasterEnabled(bool enabled) {
  // The master switch acts on the listener and not on a mixer volume, so the music and effects
  // settings are kept while it is off.
  if (engine::AudioListener* l = listener.Get()) l->SetEnabled(enabled);
}

void AudioManager::SetMusicEnabled(bool enabled) { SetGroupEnabled(musicVolumeParamName, enabled); }

void AudioManager::SetSFXEnabled(bool enabled) { SetGroupEnabled(sfxVolumeParamName, enabled); }

void AudioManager::SetGroupEnabled(const std::string& paramName, bool enabled) {
  if (engine::AudioMixer* m = mixer.Get()) m->SetFloat(paramName, enabled ? kEnabledDb : kDisabledDb);
}

void AudioManager::StopCurrentMusic() {
  if (engine::AudioSource* s = currentMusicSource.Get()) s->Stop();
  currentMusicSource = nullptr;
}

void AudioManager::PlayMusic(engine::AudioSource* source) {
  // The fade must end first, or it would go on changing volumes after the new music starts.
  StopCrossFade();
  StopCurrentMusic();
  if (!source) return;
  // An earlier fade may have left this source at a lower volume.
  source->SetVolume(1.0f);
  source->Play();
  currentMusicSource = source;
}

void AudioManager::StopCrossFade() {
  if (crossFadeRoutine) StopRoutine(crossFadeRoutine);
  crossFadeRoutine = {};
}

// The references are taken by value because the routine outlives the call that starts it, and they
// are tested anew at each use since a source may disappear during the fade.
engine::Routine AudioManager::CrossFade(engine::Ref<engine::AudioSource> previous,
                                        engine::Ref<engine::AudioSource> next, float duration) {
  if (engine::AudioSource* n = next.Get()) n->Play();
  float t = 0.0f;
  while (t < duration) {
    // The two volumes add up to 1: half a second into a two-second fade, previous is at 0.75 and
    // next at 0.25.
    if (engine::AudioSource* p = previous.Get()) p->SetVolume(1.0f - t / duration);
    if (engine::AudioSource* n = next.Get()) n->SetVolume(t / duration);
    co_await engine::EndOfFrame{};
    t += engine::Time::DeltaTime();
  }
  if (engine::AudioSource* p = previous.Get()) p->Stop();
  crossFadeRoutine = {};
  fadeEnded_ = true;
  co_await engine::NextFrame{};
}

void AudioManager::CrossFadeMusic(engine::AudioSource* newSource, float duration) {
  StopCrossFade();
  engine::Ref<engine::AudioSource> previous = currentMusicSource;
  // The incoming source counts as current from the start of the fade, so StopCurrentMusic acts on
  // it even midway.
  currentMusicSource = newSource;
  // Must be cleared before StartRoutine, since the routine may set it during that call.
  fadeEnded_ = false;
  engine::RoutineHandle handle =
      StartRoutine(CrossFade(previous, engine::Ref<engine::AudioSource>(newSource), duration));
  // A fade of no length finishes inside StartRoutine and has already cleared the field.
  crossFadeRoutine = fadeEnded_ ? engine::RoutineHandle{} : handle;
}

}  // namespace TAMRIK::PellorToolkit
