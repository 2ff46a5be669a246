// AudioManager ("AudioManager" in scenes): switches the music and effect groups of the mixer
// on and off through their exposed volumes, and plays or cross-fades the music sources.
#pragma once

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace TAMRIK::PellorToolkit {

class AudioManager : public engine::Component {
 public:
  engine::Ref<engine::AudioMixer> mixer;
  /// May be empty; then SetMasterEnabled does nothing.
  engine::Ref<engine::AudioListener> listener;
  std::string sfxVolumeParamName;
  std::string musicVolumeParamName;
  /// The music playing now; empty when none.
  engine::Ref<engine::AudioSource> currentMusicSource;
  /// The running cross-fade; empty when none.
  engine::RoutineHandle crossFadeRoutine;

  /// Master (listener), then music, then effects.
  void Setup(bool masterEnabled, bool sfxEnabled, bool musicEnabled);
  void SetMasterEnabled(bool enabled);
  void SetMusicEnabled(bool enabled);
  void SetSFXEnabled(bool enabled);
  /// The exposed parameter to 0 dB when enabled, −100 dB when disabled.
  void SetGroupEnabled(const std::string& paramName, bool enabled);

  void StopCurrentMusic();
  /// Stops any fade and the current music, then plays source at volume 1 as the current music.
  void PlayMusic(engine::AudioSource* source);
  /// Stops the running fade where it is (volumes kept, nothing stopped).
  void StopCrossFade();
  /// Fades from the current music to newSource over duration seconds of game time;
  /// newSource is the current music at once.
  void CrossFadeMusic(engine::AudioSource* newSource, float duration);

  template <class V>
  void Fields(V& v) {
    v("mixer", mixer);
    v("listener", listener);
    v("sfxVolumeParamName", sfxVolumeParamName);
    v("musicVolumeParamName", musicVolumeParamName);
    v("currentMusicSource", currentMusicSource);
  }

 private:
  /// The fade itself; refs, so a source destroyed mid-fade is skipped rather than touched.
  engine::Routine CrossFade(engine::Ref<engine::AudioSource> previous, engine::Ref<engine::AudioSource> next,
                            float duration);
  bool fadeEnded_ = false;  // set when a fade ends (read right after starting one)
};

}  // namespace TAMRIK::PellorToolkit
