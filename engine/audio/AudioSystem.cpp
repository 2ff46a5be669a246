// AudioSystem: the OpenAL device, its voices and the loopback recording.
#include "engine/audio/AudioSystem.h"

namespace engine {

struct AudioSystem::Impl {};

AudioSystem::AudioSystem(AudioOptions) : impl_(std::make_unique<Impl>()) {}
AudioSystem::~AudioSystem() = default;
AudioSystem* AudioSystem::Current() { return nullptr; }
bool AudioSystem::HasDevice() const { return false; }
bool AudioSystem::IsRecording() const { return false; }
int AudioSystem::VoiceCount() const { return 0; }
int AudioSystem::BusyVoices() const { return 0; }
void AudioSystem::SetPaused(bool paused) { paused_ = paused; }
void AudioSystem::SetFocused(bool focused) { focused_ = focused; }
void AudioSystem::FinishRecording() {}
void AudioSystem::OnFrameEnd(Scene&) {}
void AudioSystem::PlaySource(AudioSource&) {}
void AudioSystem::StopSource(AudioSource&) {}
void AudioSystem::PauseSource(AudioSource&, bool) {}
bool AudioSystem::SourcePlaying(const AudioSource&) const { return false; }
float AudioSystem::SourceTime(const AudioSource&) const { return 0.0f; }
void AudioSystem::ApplyParams(AudioSource&) {}
void AudioSystem::RefreshGains() {}

}  // namespace engine
