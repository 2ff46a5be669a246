// GameSounds ("GameSounds" in scenes): the game's events played as sounds (the win, the death,
// a coin per target hit, enemy shots, the slowing and release of time) and the menu and
// in-run music cross-faded as runs start and end.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/audio/SFX.h"

class CoreController;
class AppController;
class ScoreController;
class HazardWatch;

class GameSounds : public engine::Component {
 public:
  engine::Ref<CoreController> core;
  engine::Ref<AppController> app;
  engine::Ref<ScoreController> scoreController;
  engine::Ref<TAMRIK::PellorToolkit::AudioManager> audioManager;
  engine::Ref<engine::AudioSource> menuMusic;
  engine::Ref<engine::AudioSource> runMusic;
  /// Seconds of game time the music takes to pass from one loop to the other.
  float musicCrossFadeDuration = 1.0f;
  TAMRIK::PellorToolkit::SFX winSfx;
  TAMRIK::PellorToolkit::SFX deathSfx;
  TAMRIK::PellorToolkit::SFX coinSfx;
  TAMRIK::PellorToolkit::SFX shotSfx;
  TAMRIK::PellorToolkit::SFX slowTimeSfx;
  TAMRIK::PellorToolkit::SFX releaseTimeSfx;
  /// With sound cues on: played as each hazard comes within warning distance, placed beside
  /// the listener on the hazard's side so that it pans there.
  TAMRIK::PellorToolkit::SFX hazardCueSfx;
  engine::Ref<HazardWatch> hazardWatch;
  /// Metres beside the listener the cue of a hazard fully to one side sounds from.
  float hazardCueSpread = 3.0f;

  template <class V>
  void Fields(V& v) {
    v("core", core);
    v("app", app);
    v("scoreController", scoreController);
    v("audioManager", audioManager);
    v("menuMusic", menuMusic);
    v("runMusic", runMusic);
    v("musicCrossFadeDuration", musicCrossFadeDuration);
    v("winSfx", winSfx);
    v("deathSfx", deathSfx);
    v("coinSfx", coinSfx);
    v("shotSfx", shotSfx);
    v("slowTimeSfx", slowTimeSfx);
    v("releaseTimeSfx", releaseTimeSfx);
    v("hazardCueSfx", hazardCueSfx);
    v("hazardWatch", hazardWatch);
    v("hazardCueSpread", hazardCueSpread);
  }

 protected:
  void OnCreated() override;

 private:
  void Play(const TAMRIK::PellorToolkit::SFX& sfx);
  /// Passes to music (played at once when nothing plays yet).
  void SwitchMusic(engine::AudioSource* music);
  void OnRatioChanged(bool isNormal);
  void PlayHazardCue(float side);

  bool timeSlowed_ = false;
  // Where the hazard cue sounds from, made at the first cue.
  engine::Ref<engine::Transform> cueAnchor_;
};
