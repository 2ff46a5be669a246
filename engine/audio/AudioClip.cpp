// AudioClip: loading and decoding of sound files.
#include "engine/audio/AudioClip.h"

namespace engine {

AudioClip::~AudioClip() = default;

const std::string& AudioClip::Name() const { return name_; }
void AudioClip::SetName(std::string name) { name_ = std::move(name); }

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<std::int16_t> samples) {
  auto clip = std::make_unique<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->sampleRate_ = sampleRate;
  clip->frames_ = channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  clip->data_ = std::move(samples);
  return clip;
}

bool AudioClip::Load(const std::string&, std::string* error) {
  if (error) *error = "not decoded yet";
  return false;
}

std::unique_ptr<AudioDecoder> AudioClip::OpenStream() const { return nullptr; }
unsigned int AudioClip::Buffer() const { return buffer_; }
void AudioClip::OnAfterLoad() {}

}  // namespace engine
