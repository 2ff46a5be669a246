// AudioClip: reading WAV files by hand and Ogg Vorbis through libvorbisfile, into 16-bit
// samples, and the OpenAL buffer of a decoded clip.
#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {

// Clips that made an OpenAL buffer, so the audio system can free them before its context goes.
std::vector<AudioClip*>& ClipsWithBuffers() {
  // Holds plain, non-owning pointers. Buffer adds a clip when it makes its OpenAL buffer and
  // FreeBuffer takes it out; the destructor calls FreeBuffer, so a destroyed clip does not stay in
  // the list.
  static std::vector<AudioClip*> clips;
  return clips;
}

// Little-endian: the bytes 44 AC 00 00 (hex) give 44100. The top byte is widened to unsigned
// before the shift, because a value of 0x80 or more shifted by 24 does not fit a signed int.
std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::int16_t FloatToS16(float f) {
  if (!(f == f)) return 0;  // NaN
  f = std::clamp(f, -1.0f, 1.0f);
  return static_cast<std::int16_t>(std::lround(f * 32767.0f));
}

// Sample rates a clip may have; anything else is a damaged header.
bool UsableRate(long rate) { return rate >= 1000 && rate <= 384000; }

std::string FormatText(int channels, long rate) {
  return std::to_string(channels) + (channels == 1 ? " channel at " : " channels at ") + std::to_string(rate) + " Hz";
}

class VorbisDecoder final : public AudioDecoder {
 public:
  explicit VorbisDecoder(const std::string& path) {
    open_ = ov_fopen(path.c_str(), &file_) == 0;
    if (const vorbis_info* info = open_ ? ov_info(&file_, 0) : nullptr) {
      channels_ = info->channels;
      rate_ = info->rate;
    }
  }
  ~VorbisDecoder() override {
    if (open_) ov_clear(&file_);
  }
  bool IsOpen() const { return open_; }
  int channels() const { return channels_; }
  long rate() const { return rate_; }
  /// The library's error code once a read failed (0 before); a failed decoder reads nothing more.
  long failure() const { return failure_; }
  OggVorbis_File& File() { return file_; }

  /// Whether the stream is one the clip can play: mono or stereo at a usable rate, and, when it
  /// is a chain of links, every link in the first one's format (the samples go to one buffer
  /// format, whole or streamed). False with the reason.
  bool CheckFormat(std::string& why) {
    if (channels_ != 1 && channels_ != 2) {
      why = "only mono and stereo are supported, found " + std::to_string(channels_) + " channels";
      return false;
    }
    if (!UsableRate(rate_)) {
      why = "unusable sample rate " + std::to_string(rate_);
      return false;
    }
    const long links = ov_streams(&file_);
    for (long i = 1; i < links; ++i) {
      const vorbis_info* info = ov_info(&file_, static_cast<int>(i));
      if (info && info->channels == channels_ && info->rate == rate_) continue;
      why = "link " + std::to_string(i + 1) + " of the chained stream changes from " + FormatText(channels_, rate_) +
            " to " + (info ? FormatText(info->channels, info->rate) : std::string("an unreadable header")) +
            "; every link must have the first one's channels and rate";
      return false;
    }
    return true;
  }

  std::size_t Read(std::int16_t* out, std::size_t maxFrames) override {
    if (!open_ || channels_ <= 0 || failure_ != 0) return 0;
    const std::size_t frameBytes = static_cast<std::size_t>(channels_) * 2;
    const std::size_t bytesWanted = maxFrames * frameBytes;
    std::size_t got = 0;
    char* dst = reinterpret_cast<char*>(out);
    while (got < bytesWanted) {
      int section = 0;
      long n = ov_read(&file_, dst + got, static_cast<int>(std::min<std::size_t>(bytesWanted - got, 1 << 16)), 0, 2, 1,
                       &section);
      if (n == OV_HOLE) continue;  // a gap in the data: skip it
      if (n < 0) {
        // Not tried again: after a failed set-up the library decodes with half-built codebooks
        // (a division by zero in the residue decoder).
        failure_ = n;
        break;
      }
      if (n == 0) break;
      // A link in another format (a file changed since it was checked) ends the stream: its
      // samples would be read as the wrong channel count.
      const vorbis_info* info = ov_info(&file_, section);
      if (!info || info->channels != channels_ || info->rate != rate_) break;
      got += static_cast<std::size_t>(n);
    }
    return got / frameBytes;
  }
  bool Rewind() override { return open_ && failure_ == 0 && ov_raw_seek(&file_, 0) == 0; }

 private:
  OggVorbis_File file_{};
  bool open_ = false;
  int channels_ = 0;
  long rate_ = 0;
  long failure_ = 0;
};

// Streams a clip that is already decoded (a WAV marked as streamed).
class MemoryDecoder final : public AudioDecoder {
 public:
  MemoryDecoder(const std::vector<std::int16_t>& data, int channels) : data_(data), channels_(channels) {}
  std::size_t Read(std::int16_t* out, std::size_t maxFrames) override {
    const std::size_t frames = data_.size() / channels_;
    // pos_ counts frames and stops at the total, so the subtraction cannot wrap. With 100 frames
    // and pos_ at 90, a request for 32 returns 10 and the next one returns 0.
    const std::size_t n = std::min(maxFrames, frames - pos_);
    std::memcpy(out, data_.data() + pos_ * channels_, n * channels_ * sizeof(std::int16_t));
    pos_ += n;
    return n;
  }
  bool Rewind() override {
    pos_ = 0;
    return true;
  }

 private:
  // Borrowed, not copied: the clip must outlive the decoder, and its samples must not be replaced
  // while the decoder is in use.
  const std::vector<std::int16_t>& data_;
  std::size_t channels_;
  std::size_t pos_ = 0;
};

}  // namespace

bool DecodeWav(const std::vector<unsigned char>& bytes, int& channels, int& rate, std::vector<std::int16_t>& out,
               std::string& error) {
  const unsigned char* b = bytes.data();
  const std::size_t size = bytes.size();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  int format = 0, bits = 0;
  channels = rate = 0;
  const unsigned char* data = nullptr;
  std::size_t dataSize = 0;
  for (std::size_t pos = 12; pos + 8 <= size;) {
    const std::uint32_t chunkSize = U32(b + pos + 4);
    const unsigned char* body = b + pos + 8;
    const std::size_t avail = size - pos - 8;
    if (std::memcmp(b + pos, "fmt ", 4) == 0) {
      if (chunkSize < 16 || avail < 16) {
        error = "the fmt chunk is too short";
        return false;
      }
      format = U16(body);
      channels = U16(body + 2);
      rate = static_cast<int>(U32(body + 4));
      bits = U16(body + 14);
      if (format == 0xFFFE && chunkSize >= 26 && avail >= 26) format = U16(body + 24);  // extensible
    } else if (std::memcmp(b + pos, "data", 4) == 0) {
      data = body;
      dataSize = std::min<std::size_t>(chunkSize, avail);  // a truncated file keeps what it has
    }
    pos += 8 + static_cast<std::size_t>(chunkSize) + (chunkSize & 1);
  }
  if (!channels) {
    error = "no fmt chunk";
    return false;
  }
  if (!data) {
    error = "no data chunk";
    return false;
  }
  if (channels != 1 && channels != 2) {
    error = "only mono and stereo are supported, found " + std::to_string(channels) + " channels";
    return false;
  }
  if (!UsableRate(rate)) {
    error = "unusable sample rate " + std::to_string(rate);
    return false;
  }
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == 3 && bits == 32;
  if (!pcm && !flt) {
    error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
    return false;
  }
  const std::size_t step = static_cast<std::size_t>(bits / 8);
  const std::size_t count = dataSize / step / channels * channels;
  if (count / channels > kMaxDecodedFrames) {
    error = "its " + std::to_string(count / channels) + " frames are more than a clip may hold (" +
            std::to_string(kMaxDecodedFrames) + ")";
    return false;
  }
  out.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* s = data + i * step;
    if (flt) {
      float f;
      std::memcpy(&f, s, 4);
      out[i] = FloatToS16(f);
    } else if (bits == 8) {
      out[i] = static_cast<std::int16_t>((s[0] - 128) << 8);
    } else if (bits == 16) {
      out[i] = static_cast<std::int16_t>(U16(s));
    } else if (bits == 24) {
      out[i] = static_cast<std::int16_t>(U16(s + 1));
    } else {
      out[i] = static_cast<std::int16_t>(U16(s + 2));
    }
  }
  return true;
}

AudioClip::~AudioClip() { FreeBuffer(); }

const std::string& AudioClip::Name() const { return name_; }
void AudioClip::SetName(std::string name) { name_ = std::move(name); }

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<std::int16_t> samples) {
  auto clip = std::make_unique<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->sampleRate_ = sampleRate;
  // Must be counted before samples is moved from below. Zero channels give zero frames instead of
  // a division by zero.
  clip->frames_ = channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  clip->data_ = std::move(samples);
  return clip;
}

bool AudioClip::Load(const std::string& assetsRoot, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    channels_ = sampleRate_ = 0;
    frames_ = 0;
    data_.clear();
    return false;
  };
  FreeBuffer();
  const std::string rel = NormaliseAssetPath(file);
  if (rel.empty()) return fail("the sound file \"" + file + "\" is not a path inside the content folder");
  path_ = assetsRoot.empty() ? rel : assetsRoot + "/" + rel;
  const bool isOgg = rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".ogg") == 0;
  const bool isWav = rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".wav") == 0;
  if (isOgg) {
    VorbisDecoder decoder(path_);
    if (!decoder.IsOpen()) return fail("cannot open \"" + rel + "\" as Ogg Vorbis");
    std::string why;
    if (!decoder.CheckFormat(why)) return fail("\"" + rel + "\": " + why);
    auto undecodable = [&](std::size_t at) {
      return fail("\"" + rel + "\": the stream cannot be decoded after " + std::to_string(at) +
                  " frames (Vorbis error " + std::to_string(decoder.failure()) + ")");
    };
    if (stream) {
      // Only the start is decoded now, to refuse a stream that cannot play at all; the length
      // is what the last page claims, the samples whatever the stream holds when it plays.
      std::vector<std::int16_t> start(2048 * static_cast<std::size_t>(decoder.channels()));
      decoder.Read(start.data(), 2048);
      if (decoder.failure() != 0) return undecodable(0);
      const ogg_int64_t total = ov_pcm_total(&decoder.File(), -1);
      channels_ = decoder.channels();
      sampleRate_ = static_cast<int>(decoder.rate());
      frames_ = total > 0 ? static_cast<std::size_t>(total) : 0;
      return true;
    }
    // Decoded by what the packets hold, block by block: the length the last page claims may
    // be anything, so it sizes nothing. One frame past the cap tells a clip that is too long.
    constexpr std::size_t kBlockFrames = 1 << 14;
    const std::size_t channels = static_cast<std::size_t>(decoder.channels());
    std::size_t frames = 0;
    data_.clear();
    for (;;) {
      const std::size_t want = std::min(kBlockFrames, kMaxDecodedFrames + 1 - frames);
      data_.resize((frames + want) * channels);
      const std::size_t n = decoder.Read(data_.data() + frames * channels, want);
      frames += n;
      if (frames > kMaxDecodedFrames)
        return fail("\"" + rel + "\": decodes to more frames than a clip may hold (" +
                    std::to_string(kMaxDecodedFrames) + "); a sound this long must be streamed");
      if (n == 0) break;
    }
    if (decoder.failure() != 0) return undecodable(frames);
    data_.resize(frames * channels);
    data_.shrink_to_fit();
    channels_ = decoder.channels();
    sampleRate_ = static_cast<int>(decoder.rate());
    frames_ = frames;
    return true;
  }
  if (!isWav) return fail("\"" + rel + "\": expected a .wav or .ogg file");
  std::ifstream in(path_, std::ios::binary);
  if (!in) return fail("cannot read \"" + rel + "\"");
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  int ch = 0, rate = 0;
  if (!DecodeWav(bytes, ch, rate, data_, why)) return fail("\"" + rel + "\": " + why);
  channels_ = ch;
  sampleRate_ = rate;
  frames_ = data_.size() / static_cast<std::size_t>(ch);
  return true;
}

// TypeRegistry's JSON reader calls this after the Fields walk. A failed load becomes an AssetError
// at "/file"; without a database the path is used without a root folder.
void AudioClip::OnAfterLoad() {
  AssetDatabase* db = AssetDatabase::Main();
  std::string error;
  if (!Load(db ? db->Root() : std::string(), &error)) throw AssetError(AssetPath(), "/file", error);
}

// Decoded samples take precedence over the file. A MemoryDecoder depends on this clip's data_,
// while a VorbisDecoder opens the file on its own. Returns null if the clip is not loaded or the
// file no longer opens.
std::unique_ptr<AudioDecoder> AudioClip::OpenStream() const {
  if (!IsLoaded()) return nullptr;
  if (!data_.empty() || path_.empty()) return std::make_unique<MemoryDecoder>(data_, channels_);
  auto decoder = std::make_unique<VorbisDecoder>(path_);
  if (!decoder->IsOpen()) return nullptr;
  return decoder;
}

// Uploads the samples on first use and returns the same buffer from then on. A result of 0 means
// there is none: not loaded, no decoded samples, no device, or a failed alGenBuffers. Failure is
// not remembered, so a later call tries again.
unsigned int AudioClip::Buffer() const {
  if (buffer_ || !IsLoaded() || data_.empty()) return buffer_;
  AudioSystem* system = AudioSystem::Current();
  if (!system || !system->HasDevice()) return 0;
  ALuint b = 0;
  // Clears any earlier error, so that the check below reports on alGenBuffers alone.
  alGetError();
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(b, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data_.data(),
               static_cast<ALsizei>(data_.size() * sizeof(std::int16_t)), sampleRate_);
  buffer_ = b;
  ClipsWithBuffers().push_back(const_cast<AudioClip*>(this));
  return buffer_;
}

void AudioClip::FreeBuffer() {
  if (!buffer_) return;
  // Comes before the delete because OpenAL refuses to delete a buffer that is still attached to a
  // source.
  if (AudioSystem* system = AudioSystem::Current()) system->ReleaseClip(*this);
  alDeleteBuffers(1, &buffer_);
  buffer_ = 0;
  auto& clips = ClipsWithBuffers();
  clips.erase(std::remove(clips.begin(), clips.end(), this), clips.end());
}

void AudioClip::ReleaseBuffers() {
  // Iterates over a copy, since FreeBuffer erases from the shared list and would invalidate the
  // loop. The clips keep their samples, so Buffer can upload them again later.
  auto clips = ClipsWithBuffers();
  for (AudioClip* c : clips) c->FreeBuffer();
}

}  // namespace engine
