// AudioSource: a component that plays a clip through the mixer, in 2D (spatial blend 0) or
// from its object's position (1). While it plays it holds one voice of the audio system.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource final : public Component {
 public:
  Ref<AudioClip> clip;
  /// The mixer group the sound goes through; none plays straight to the output.
  Ref<AudioMixerGroup> outputAudioMixerGroup;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback rate
  bool loop = false;
  bool playOnAwake = true;
  /// 0: heard the same everywhere; 1: placed at the object and attenuated with distance.
  float spatialBlend = 0.0f;
  /// 0 is the most important, 256 the least: when every voice is busy the least important
  /// (then the oldest) playing sound gives its voice to a new one.
  int priority = 128;
  /// Beyond minDistance a spatial sound fades as minDistance / distance.
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  /// Starts the clip from its beginning (restarts when playing). Nothing without a clip.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  /// True from Play until the clip ends (never for a loop) or Stop; true while paused.
  bool isPlaying() const;
  /// Seconds into the clip.
  float time() const;

  /// Changes heard at once while playing.
  void SetVolume(float v);
  void SetPitch(float p);
  void SetLoop(bool l);
  void SetSpatialBlend(float b);
  void SetOutput(AudioMixerGroup* group);
  void SetClip(AudioClip* c);

  template <class V>
  void Fields(V& v) {
    v("clip", clip);
    v("outputAudioMixerGroup", outputAudioMixerGroup);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("spatialBlend", spatialBlend);
    v("priority", priority);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
  }

  ~AudioSource() override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class AudioSystem;
  void Apply();
  float silentStart_ = 0.0f;      // when it started, on the game's real-time clock
  float silentPausedAt_ = -1.0f;  // when it was paused, or −1
  int voice_ = -1;                // slot in the audio system, -1 when none
  unsigned int voiceSerial_ = 0;  // the slot's use count when taken (a stolen slot differs)
  bool paused_ = false;
  bool playing_ = false;
};

}  // namespace engine
