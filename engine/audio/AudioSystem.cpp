// AudioSystem: the OpenAL device, its voices and the loopback recording.
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// The audio system of the current engine context.
struct CurrentAudio {
  AudioSystem* system = nullptr;
};
// Returns a reference to the slot in the current engine context, so the constructor and destructor
// can assign through it as well as read it.
AudioSystem*& Installed() { return EngineContext::Current().Get<CurrentAudio>().system; }

// Four buffers of 4096 frames hold 16,384 frames, about 370 ms at 44.1 kHz. Refills happen once
// per frame end, so a longer gap between frames lets the queue run dry.
constexpr int kStreamBuffers = 4;
constexpr std::size_t kStreamFrames = 4096;  // per buffer: ~90 ms at 44.1 kHz

// A 44-byte PCM header; sizes are patched when the recording ends.
void WriteWavHeader(std::FILE* f, int rate, int channels, std::uint32_t dataBytes) {
  // Writes the bytes lowest first, as RIFF requires, whatever the byte order of the machine:
  // 44,100 is 0xAC44 and goes out as 44 AC 00 00.
  auto u32 = [f](std::uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [f](std::uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own 8 bytes of tag and size, so a 44-byte header adds 36 to the
  // data.
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second: 44,100 Hz in stereo gives 44,100 * 2 * 2 = 176,400.
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
}

}  // namespace

// One OpenAL source and its stream buffers, made once and reused by one AudioSource after another.
// The voice is free exactly when owner is null; the owner points back with its voice_ and
// voiceSerial_.
struct AudioSystem::Voice {
  ALuint source = 0;
  AudioSource* owner = nullptr;
  unsigned int serial = 0;       // bumped whenever the voice changes hands
  std::uint64_t startOrder = 0;  // when it was taken, for stealing the oldest
  // Streaming (music): buffers queued in turn, refilled from the decoder.
  bool streaming = false;
  // Set when the decoder has no more to give. Blocks already queued still play out before the
  // voice is released.
  bool streamEnded = false;
  ALuint streamBuffers[kStreamBuffers] = {};
  std::unique_ptr<AudioDecoder> decoder;
};

struct AudioSystem::Impl {
  AudioOptions options;
  ALCdevice* device = nullptr;
  // Null whenever the game runs silent; HasDevice tests this, and the methods that touch OpenAL
  // rely on it or on there being no voices.
  ALCcontext* context = nullptr;
  std::vector<Voice> voices;
  std::uint64_t playCounter = 0;
  bool held = false;                  // voices paused by the system (pause or focus loss)
  std::vector<std::int16_t> scratch;  // one stream block, reused

  // Loopback recording.
  bool loopback = false;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  std::FILE* out = nullptr;
  std::uint64_t recordedFrames = 0;
  // Fraction of a sample frame left over from the last render, carried into the next.
  double pendingFrames = 0;
  std::vector<std::int16_t> renderBlock;

  // Decodes one block into scratch and uploads it to buffer. A looping clip wraps inside the
  // block: with 3000 frames left, the other 1096 come from its start. Without loop the last block
  // is simply shorter. False means nothing was decoded and the buffer must not be queued.
  bool FillStreamBuffer(Voice& v, ALuint buffer, const AudioClip& clip, bool loop) {
    if (!v.decoder) return false;
    const int channels = clip.channels();
    std::size_t got = 0;
    while (got < kStreamFrames) {
      std::size_t n = v.decoder->Read(scratch.data() + got * channels, kStreamFrames - got);
      if (n == 0) {
        if (!loop || !v.decoder->Rewind()) break;
        // A clip that decodes to nothing after a rewind would spin forever.
        if (got == 0 && v.decoder->Read(scratch.data(), 1) == 0) break;
        // The probe above consumed a frame, so the decoder goes back again; otherwise the loop
        // would start one frame late.
        v.decoder->Rewind();
        continue;
      }
      got += n;
    }
    if (got == 0) return false;
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch.data(),
                 static_cast<ALsizei>(got * channels * sizeof(std::int16_t)), clip.frequency());
    return true;
  }
};

// Installs itself before opening anything, so Current() returns the system even when every attempt
// at a device fails. Each failure leaves context null and the voice list empty, and sources then
// run on the game clock.
AudioSystem::AudioSystem(AudioOptions options) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.options = options;
  Installed() = this;
  // Writing to a file needs rendered samples in hand, so naming an output file turns loopback on
  // by itself.
  const bool wantLoopback = options.loopback || !options.outFile.empty();
  if (wantLoopback) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      Log::Warning("Audio: no loopback rendering in this OpenAL; the game runs silent");
      return;
    }
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    m.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    m.device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!m.device || !m.renderSamples) {
      Log::Warning("Audio: the loopback device did not open; the game runs silent");
      m.device = nullptr;
      return;
    }
    // Stereo 16-bit output makes a frame 4 bytes, which the WAV header, renderBlock and
    // FinishRecording all count on.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_SHORT_SOFT,
                            ALC_FREQUENCY,
                            options.sampleRate,
                            0};
    m.context = alcCreateContext(m.device, attrs);
    m.loopback = true;
    if (!options.outFile.empty()) {
      m.out = std::fopen(options.outFile.c_str(), "wb");
      if (!m.out)
        Log::Error("Audio: cannot write \"" + options.outFile + "\"");
      else
        WriteWavHeader(m.out, options.sampleRate, 2, 0);
    }
  } else {
    m.device = alcOpenDevice(nullptr);
    if (!m.device) {
      Log::Info("Audio: no sound device, the game runs silent");
      return;
    }
    m.context = alcCreateContext(m.device, nullptr);
  }
  // The context must be current before any al call below. On failure the device and the recording
  // file are closed and cleared, so the destructor finds nothing left to release.
  if (!m.context || !alcMakeContextCurrent(m.context)) {
    Log::Warning("Audio: could not start the sound output, the game runs silent");
    if (m.context) alcDestroyContext(m.context);
    alcCloseDevice(m.device);
    m.context = nullptr;
    m.device = nullptr;
    if (m.out) std::fclose(m.out);
    m.out = nullptr;
    m.loopback = false;
    return;
  }
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // The voices are made once; a device that offers fewer sources gives fewer voices.
  m.voices.reserve(static_cast<std::size_t>(std::max(1, options.voices)));
  for (int i = 0; i < options.voices; ++i) {
    Voice v;
    // Clears any earlier error, so the check after alGenSources speaks of this source alone.
    alGetError();
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) break;
    alGenBuffers(kStreamBuffers, v.streamBuffers);
    m.voices.push_back(std::move(v));
  }
  // Room for a stereo block, the widest a clip can be; mono uses half of it.
  m.scratch.resize(kStreamFrames * 2);
  m.renderBlock.resize(static_cast<std::size_t>(options.sampleRate) * 2);  // up to one second a frame
  alListenerf(AL_GAIN, 0.0f);                                              // until a listener is live
  const ALCchar* deviceName = m.loopback ? nullptr : alcGetString(m.device, ALC_DEVICE_SPECIFIER);
  Log::Info("Audio: " + std::string(m.loopback ? "loopback rendering" : "sound device") +
            (deviceName ? std::string(" \"") + deviceName + "\"" : std::string()) + " with " +
            std::to_string(m.voices.size()) + " voices");
}

// The order matters: sources let go of their buffers before the clips delete theirs, since OpenAL
// refuses to delete a buffer still attached to a source, and both need the context, which is
// destroyed last. Owners are told they no longer play, as they may outlive the system.
AudioSystem::~AudioSystem() {
  Impl& m = *impl_;
  for (auto& v : m.voices) {
    if (v.owner) {
      v.owner->voice_ = -1;
      v.owner->playing_ = false;
    }
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
    alDeleteBuffers(kStreamBuffers, v.streamBuffers);
  }
  m.voices.clear();
  // Another system may have been installed since; its entry is left alone.
  if (Installed() == this) Installed() = nullptr;
  AudioClip::ReleaseBuffers();
  FinishRecording();
  if (m.context) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m.context);
  }
  if (m.device) alcCloseDevice(m.device);
}

AudioSystem* AudioSystem::Current() { return Installed(); }
bool AudioSystem::HasDevice() const { return impl_->context != nullptr; }
bool AudioSystem::IsRecording() const { return impl_->out != nullptr; }
int AudioSystem::VoiceCount() const { return static_cast<int>(impl_->voices.size()); }
// Counts paused sounds too, as they keep their voice.
int AudioSystem::BusyVoices() const {
  int n = 0;
  for (const auto& v : impl_->voices) n += v.owner != nullptr;
  return n;
}
std::uint64_t AudioSystem::RecordedFrames() const { return impl_->recordedFrames; }

void AudioSystem::SetPaused(bool paused) {
  paused_ = paused;
  UpdateHold();
}

void AudioSystem::SetFocused(bool focused) {
  focused_ = focused;
  UpdateHold();
}

// Pause and focus loss share one hold, so losing focus while already paused changes nothing, and
// the sounds resume only when both have cleared. Without a device only the flag is kept.
void AudioSystem::UpdateHold() {
  Impl& m = *impl_;
  const bool hold = paused_ || !focused_;
  if (hold == m.held || !HasDevice()) {
    m.held = hold;
    return;
  }
  m.held = hold;
  for (auto& v : m.voices) {
    // A sound its own source has paused is skipped, so the end of a hold does not start it again.
    if (!v.owner || v.owner->paused_) continue;
    if (hold) {
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) alSourcePause(v.source);
    } else {
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      if (state == AL_PAUSED) alSourcePlay(v.source);
    }
  }
  ApplyListener();
}

void AudioSystem::ApplyListener() {
  if (!HasDevice()) return;
  AudioListener* listener = AudioListener::Active();
  const bool audible = listener && !paused_ && focused_;
  // With no listener the gain drops to zero and the last position stays; voices keep running
  // unheard, so their sounds still end on time.
  alListenerf(AL_GAIN, audible ? 1.0f : 0.0f);
  if (!listener) return;
  const Transform& t = listener->transform();
  const Vec3 p = t.position();
  const Vec3 f = t.forward();
  const Vec3 u = t.up();
  // The scene's forward is +z; OpenAL looks down −z, so z is mirrored throughout.
  alListener3f(AL_POSITION, p.x, p.y, -p.z);
  const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioSystem::FinishRecording() {
  Impl& m = *impl_;
  if (!m.out) return;
  // Two channels of 2 bytes each: 44,100 recorded frames are 176,400 bytes. The header is
  // rewritten in place over the one from the start, which has the same length.
  const std::uint64_t bytes = m.recordedFrames * 4;
  std::fseek(m.out, 0, SEEK_SET);
  WriteWavHeader(m.out, m.options.sampleRate, 2,
                 static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xFFFFFFF0u)));
  std::fclose(m.out);
  m.out = nullptr;
}

// Returns the index of a voice without an owner, or -1 when there are no voices at all.
int AudioSystem::TakeVoice() {
  Impl& m = *impl_;
  // A free voice first.
  for (std::size_t i = 0; i < m.voices.size(); ++i)
    if (!m.voices[i].owner) return static_cast<int>(i);
  // Every voice busy: the least important sound (highest priority number), the oldest of those,
  // gives up its voice. The new sound always plays, so a burst never fails.
  int victim = -1;
  // With priorities 128, 200, 200 and start orders 1, 5, 3, the second replaces the first by its
  // higher number, then the third replaces the second as the older of equals.
  for (std::size_t i = 0; i < m.voices.size(); ++i) {
    const Voice& v = m.voices[i];
    if (victim < 0) {
      victim = static_cast<int>(i);
      continue;
    }
    const Voice& best = m.voices[static_cast<std::size_t>(victim)];
    if (v.owner->priority > best.owner->priority ||
        (v.owner->priority == best.owner->priority && v.startOrder < best.startOrder))
      victim = static_cast<int>(i);
  }
  if (victim >= 0) {
    ++stolen_;
    ReleaseVoice(victim);
  }
  return victim;
}

// Makes a voice free and resets its owner, which is how a source learns that its sound ended or
// was stolen. The source is stopped first because OpenAL does not let a playing source change its
// buffer.
void AudioSystem::ReleaseVoice(int index) {
  Voice& v = impl_->voices[static_cast<std::size_t>(index)];
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, 0);  // also unqueues streamed buffers
  if (v.owner) {
    v.owner->voice_ = -1;
    v.owner->playing_ = false;
    v.owner->paused_ = false;
  }
  v.owner = nullptr;
  v.streaming = false;
  v.streamEnded = false;
  v.decoder.reset();
  ++v.serial;
}

// The voice a source really holds, or null. Both owner and serial must match, so an index kept
// from an earlier use never reaches a voice that has since changed hands.
AudioSystem::Voice* AudioSystem::VoiceOf(const AudioSource& source) const {
  if (source.voice_ < 0 || source.voice_ >= static_cast<int>(impl_->voices.size())) return nullptr;
  Voice& v = impl_->voices[static_cast<std::size_t>(source.voice_)];
  return v.owner == &source && v.serial == source.voiceSerial_ ? &v : nullptr;
}

// A source that already holds a voice restarts on the same one, without stealing. Releasing it
// clears the source's playing_ flag, and AudioSource::Play sets that again afterwards from voice_.
void AudioSystem::PlaySource(AudioSource& source) {
  Impl& m = *impl_;
  AudioClip* clip = source.clip.Get();
  if (!HasDevice() || !clip || !clip->IsLoaded()) return;
  int index = source.voice_;
  if (!VoiceOf(source)) {
    index = TakeVoice();
    if (index < 0) return;
  } else {
    ReleaseVoice(index);
  }
  Voice& v = m.voices[static_cast<std::size_t>(index)];
  v.owner = &source;
  ++v.serial;
  v.startOrder = ++m.playCounter;
  source.voice_ = index;
  source.voiceSerial_ = v.serial;
  if (clip->stream) {
    v.streaming = true;
    v.streamEnded = false;
    v.decoder = clip->OpenStream();
    // A short clip may fill fewer than four buffers: 10,000 frames without loop give 4096, 4096
    // and 1808, and the fourth try marks the stream as ended.
    int queued = 0;
    for (ALuint b : v.streamBuffers) {
      if (!m.FillStreamBuffer(v, b, *clip, source.loop)) {
        v.streamEnded = true;
        break;
      }
      alSourceQueueBuffers(v.source, 1, &b);
      ++queued;
    }
    // Looping in OpenAL would repeat the queued blocks and never report them as processed, so a
    // streamed clip loops by rewinding its decoder instead.
    alSourcei(v.source, AL_LOOPING, AL_FALSE);
    if (queued == 0) {
      // Leaves voice_ at -1, from which AudioSource::Play concludes that nothing is playing.
      ReleaseVoice(index);
      return;
    }
  } else {
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(clip->Buffer()));
    alSourcei(v.source, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
  }
  // Comes after voice_ and voiceSerial_ are set, since VoiceOf would otherwise find no voice, and
  // before playback, so the first samples already have the right gain and place.
  ApplyParams(source);
  if (m.held)
    alSourcePause(v.source);  // starts held; resumed with the others
  else
    alSourcePlay(v.source);
}

// AudioSource's destructor also comes through here, which keeps a voice from pointing at a
// destroyed owner.
void AudioSystem::StopSource(AudioSource& source) {
  if (VoiceOf(source)) ReleaseVoice(source.voice_);
  source.voice_ = -1;
}

// Unpausing during a hold leaves the OpenAL source paused. AudioSource has already cleared
// paused_, so UpdateHold starts it when the hold ends.
void AudioSystem::PauseSource(AudioSource& source, bool paused) {
  Voice* v = VoiceOf(source);
  if (!v) return;
  if (paused)
    alSourcePause(v->source);
  else if (!impl_->held)
    alSourcePlay(v->source);
}

bool AudioSystem::SourcePlaying(const AudioSource& source) const {
  const Voice* v = VoiceOf(source);
  if (!v) return false;
  // A stream that ran dry is briefly AL_STOPPED although more is to come, so its state counts only
  // once the decoder has finished.
  if (v->streaming && !v->streamEnded) return true;
  ALint state = 0;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED || state == AL_INITIAL;
}

float AudioSystem::SourceTime(const AudioSource& source) const {
  const Voice* v = VoiceOf(source);
  if (!v) return 0.0f;
  ALfloat seconds = 0;
  alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

// Pushes the source's fields to its voice; does nothing when it holds none. Volume 0.5 through a
// lone group at -20 dB gives 0.5 * 0.1 = 0.05.
void AudioSystem::ApplyParams(AudioSource& source) {
  Voice* v = VoiceOf(source);
  if (!v) return;
  const AudioMixerGroup* group = source.outputAudioMixerGroup.Get();
  const float gain = std::clamp(source.volume, 0.0f, 1.0f) * (group ? group->EffectiveGain() : 1.0f);
  alSourcef(v->source, AL_GAIN, gain);
  alSourcef(v->source, AL_PITCH, std::clamp(source.pitch, 0.01f, 8.0f));
  // For a streamed clip the loop flag is read at each refill, so a change shows when the decoder
  // next reaches the end.
  if (!v->streaming) alSourcei(v->source, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
  PlaceSource(*v, source);
}

void AudioSystem::PlaceSource(Voice& v, const AudioSource& source) {
  const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  if (blend <= 0.0f) {
    // Heard the same everywhere: fixed on the listener.
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.source, AL_POSITION, 0, 0, 0);
    return;
  }
  // Partly spatial sounds sit between the listener and the object, so they fade and pan less.
  Vec3 p = source.transform().position();
  if (AudioListener* l = AudioListener::Active()) {
    const Vec3 lp = l->transform().position();
    // With the listener at x = 0, an object at x = 10 and blend 0.5, the sound sits at x = 5; with
    // minDistance 1 its gain is 1/5 instead of 1/10.
    p = lp + (p - lp) * blend;
  }
  alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
  alSource3f(v.source, AL_POSITION, p.x, p.y, -p.z);
  alSourcef(v.source, AL_REFERENCE_DISTANCE, std::max(0.01f, source.minDistance));
  alSourcef(v.source, AL_MAX_DISTANCE, std::max(source.minDistance, source.maxDistance));
}

// Goes over every busy voice because a group's volume also reaches sources routed to its child
// groups.
void AudioSystem::RefreshGains() {
  for (auto& v : impl_->voices)
    if (v.owner) ApplyParams(*v.owner);
}

// Frees the voices playing this clip, so that no OpenAL source still has its buffer attached.
void AudioSystem::ReleaseClip(const AudioClip& clip) {
  for (std::size_t i = 0; i < impl_->voices.size(); ++i) {
    Voice& v = impl_->voices[i];
    if (v.owner && v.owner->clip.Get() == &clip) ReleaseVoice(static_cast<int>(i));
  }
}

// The per-frame upkeep: moves the listener and spatial sounds, refills streams, frees voices whose
// sound has ended, then renders the frame in loopback mode.
void AudioSystem::OnFrameEnd(Scene&) {
  Impl& m = *impl_;
  if (!HasDevice()) return;
  ApplyListener();
  for (std::size_t i = 0; i < m.voices.size(); ++i) {
    Voice& v = m.voices[i];
    if (!v.owner) continue;
    AudioSource& source = *v.owner;
    if (source.spatialBlend > 0.0f) PlaceSource(v, source);
    if (v.streaming) {
      AudioClip* clip = source.clip.Get();
      ALint processed = 0;
      alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
      // Each played block is taken off, refilled and queued again at the back. Once the decoder is
      // done, blocks are only taken off, until the queue is empty.
      while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(v.source, 1, &b);
        if (!v.streamEnded && clip && m.FillStreamBuffer(v, b, *clip, source.loop))
          alSourceQueueBuffers(v.source, 1, &b);
        else
          v.streamEnded = true;
      }
      ALint state = 0, queued = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
      // Stopped with blocks queued means the refill came too late, and playback resumes from them;
      // during a hold this waits until a frame end after it. Stopped with an empty queue is the
      // real end.
      if (state == AL_STOPPED) {
        if (queued > 0 && !m.held)
          alSourcePlay(v.source);  // ran dry for a moment: carry on
        else if (queued == 0)
          ReleaseVoice(static_cast<int>(i));
      }
      continue;
    }
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) ReleaseVoice(static_cast<int>(i));
  }
  // Comes last, so the rendered samples carry this frame's positions and gains.
  if (m.loopback) RenderFrame(Time::UnscaledDeltaTime());
}

void AudioSystem::RenderFrame(float seconds) {
  Impl& m = *impl_;
  if (!m.loopback || seconds <= 0) return;
  // At 44,100 Hz a frame of 0.0125 s is 551.25 sample frames: three frames render 551 and the
  // fourth 552, so the recording does not drift from the game clock.
  m.pendingFrames += static_cast<double>(seconds) * m.options.sampleRate;
  auto frames = static_cast<std::size_t>(m.pendingFrames);
  m.pendingFrames -= static_cast<double>(frames);
  const std::size_t block = m.renderBlock.size() / 2;
  // A frame longer than one second is rendered in several blocks. They share renderBlock, so what
  // onRendered receives is overwritten by the next one.
  while (frames > 0) {
    const std::size_t n = std::min(frames, block);
    m.renderSamples(m.device, m.renderBlock.data(), static_cast<ALCsizei>(n));
    if (m.out) std::fwrite(m.renderBlock.data(), sizeof(std::int16_t), n * 2, m.out);
    if (onRendered) onRendered(m.renderBlock.data(), n);
    m.recordedFrames += n;
    frames -= n;
  }
}

}  // namespace engine
