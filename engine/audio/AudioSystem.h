// AudioSystem: the one OpenAL device and context, a fixed set of voices (OpenAL sources) that
// playing AudioSources borrow, music streaming, and the output: a sound device, the silent
// null device, or a loopback device whose samples are rendered per simulated frame and
// written to a WAV file (so a recording follows the game's clock, not the wall clock).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class AudioSource;
class AudioClip;

struct AudioOptions {
  /// Render into this WAV file through a loopback device instead of playing; empty plays on
  /// the default device (ALSOFT_DRIVERS=null gives OpenAL Soft's silent device).
  std::string outFile;
  /// Render through a loopback device even without a file (tests listen through onRendered).
  bool loopback = false;
  int sampleRate = 44100;
  /// Voices (OpenAL sources) made at start; playing sounds share them.
  int voices = 64;
};

class AudioSystem final : public EngineSystem {
 public:
  /// Opens the output. Without any device the game carries on silently (one log line).
  explicit AudioSystem(AudioOptions options = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The live audio system, or null (sources then play nothing).
  static AudioSystem* Current();

  bool HasDevice() const;
  bool IsRecording() const;
  int VoiceCount() const;
  /// Voices in use now.
  int BusyVoices() const;
  /// How many playing sounds lost their voice to a newer one (every voice busy).
  std::uint64_t StolenCount() const { return stolen_; }

  /// Silences and holds every sound (an ad show, a pause of the game); false resumes.
  void SetPaused(bool paused);
  bool IsPaused() const { return paused_; }
  /// Silences the output while the application is out of focus (reported by the listener).
  void SetFocused(bool focused);
  bool IsFocused() const { return focused_; }

  /// Writes the recorded samples so far and closes the file (also done on destruction).
  void FinishRecording();
  /// Stereo frames rendered by the loopback device so far.
  std::uint64_t RecordedFrames() const;
  /// Renders seconds of output on a loopback device (the frame end does this with the frame's
  /// unscaled time); without loopback nothing.
  void RenderFrame(float seconds);
  /// Called with each rendered block (interleaved stereo, frames) on a loopback device.
  std::function<void(const std::int16_t* samples, std::size_t frames)> onRendered;

  void OnFrameEnd(Scene& scene) override;

 private:
  friend class AudioSource;
  friend class AudioClip;
  struct Impl;
  struct Voice;
  Voice* VoiceOf(const AudioSource& source) const;
  void PlaceSource(Voice& voice, const AudioSource& source);
  void PlaySource(AudioSource& source);
  void StopSource(AudioSource& source);
  void PauseSource(AudioSource& source, bool paused);
  bool SourcePlaying(const AudioSource& source) const;
  float SourceTime(const AudioSource& source) const;
  void ApplyParams(AudioSource& source);
  /// Re-applies every playing source's gain (a mixer group changed).
  void RefreshGains();
  friend class AudioMixer;
  /// Stops every voice playing clip (its buffer is about to go).
  void ReleaseClip(const AudioClip& clip);
  int TakeVoice();
  void ReleaseVoice(int index);
  void UpdateHold();
  void ApplyListener();

  std::unique_ptr<Impl> impl_;
  std::uint64_t stolen_ = 0;
  bool paused_ = false;
  bool focused_ = true;
};

}  // namespace engine
