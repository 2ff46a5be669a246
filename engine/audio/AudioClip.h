// AudioClip: a sound stored in the content ("audio/Coin.json" naming "audio/coin.wav"). Short
// clips are decoded once at load into 16-bit samples; streamed clips (music) are decoded in
// small blocks while they play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

/// Pulls 16-bit interleaved samples from an encoded file, block by block (streamed clips).
class AudioDecoder {
 public:
  virtual ~AudioDecoder() = default;
  /// Fills up to maxFrames frames into out; returns the frames written, 0 at the end.
  virtual std::size_t Read(std::int16_t* out, std::size_t maxFrames) = 0;
  /// Back to the first sample.
  virtual bool Rewind() = 0;
};

/// The most frames (one sample per channel) a decoded clip may hold: 2^24, 6 min 20 s at
/// 44,100 Hz and 64 MiB of stereo samples. A longer WAV, or an Ogg that is not streamed and
/// decodes to more, is refused; music that long is streamed, which holds no decoded copy.
inline constexpr std::size_t kMaxDecodedFrames = std::size_t{1} << 24;

/// Decodes a RIFF/WAVE file (PCM 8/16/24/32-bit or 32-bit float, mono or stereo) into 16-bit
/// interleaved samples. False with the reason in error.
bool DecodeWav(const std::vector<unsigned char>& bytes, int& channels, int& sampleRate, std::vector<std::int16_t>& out,
               std::string& error);

class AudioClip final : public Asset {
 public:
  /// The sound file, relative to the assets folder: ".wav" (PCM 8/16/24/32-bit or float) or
  /// ".ogg" (Ogg Vorbis; a chained file only when every link has the first one's channels
  /// and rate).
  std::string file;
  /// Decode while playing rather than at load (music); such a clip plays on one source at a time.
  bool stream = false;

  const std::string& Name() const override;
  void SetName(std::string name) override;

  /// A clip made in code from interleaved 16-bit samples (tests, generated sounds).
  static std::unique_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                std::vector<std::int16_t> samples);
  /// Reads the file (decoding it unless streamed). False with the reason in error; the clip
  /// then stays empty and plays nothing.
  bool Load(const std::string& assetsRoot, std::string* error = nullptr);

  bool IsLoaded() const { return channels_ > 0; }
  int channels() const { return channels_; }
  int frequency() const { return sampleRate_; }
  /// Frames (one sample per channel) in the clip: those decoded, or for a streamed Ogg the
  /// length its last page gives.
  std::size_t samples() const { return frames_; }
  float length() const { return sampleRate_ > 0 ? static_cast<float>(frames_) / sampleRate_ : 0.0f; }
  /// The decoded samples of a clip that is not streamed.
  const std::vector<std::int16_t>& data() const { return data_; }
  /// A new decoder over the file of a streamed clip (null when it cannot be opened).
  std::unique_ptr<AudioDecoder> OpenStream() const;

  /// The OpenAL buffer of a decoded clip, made on first use (0 without a device).
  unsigned int Buffer() const;

  template <class V>
  void Fields(V& v) {
    v("file", file);
    v("stream", stream);
  }
  /// Decodes right after the asset file is read.
  void OnAfterLoad();

  ~AudioClip() override;

  /// Frees every clip's OpenAL buffer (the audio system is closing its context).
  static void ReleaseBuffers();

 private:
  void FreeBuffer();
  std::string name_;
  std::string path_;  // resolved file path
  int channels_ = 0;
  int sampleRate_ = 0;
  std::size_t frames_ = 0;
  std::vector<std::int16_t> data_;
  mutable unsigned int buffer_ = 0;
};

}  // namespace engine
