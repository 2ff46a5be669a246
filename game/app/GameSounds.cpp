// GameSounds: subscriptions to the run's events and what each one plays.
#include "game/app/GameSounds.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/app/AppController.h"
#include "game/core/def/Accessibility.h"
#include "game/core/obstacles/EnemyIA.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/HazardWatch.h"
#include "game/core/run/ScoreController.h"

// Subscribes once, at creation, to the run, app, score, time, shot and hazard events; after that
// the listeners do all the work. Music changes go through SwitchMusic and the other sounds through
// Play, except the hazard cue, which is placed beside the listener. An unset controller or hazard
// watch only leaves out its own events. The current time ratio is read before RatioChanged is
// subscribed, so the first notification is compared with the real state.
void GameSounds::OnCreated() {
  if (CoreController* c = core.Get()) {
    c->onGameStarted.AddListener(*this, [this] { SwitchMusic(runMusic.Get()); });
    c->onGameWon.AddListener(*this, [this] { Play(winSfx); });
    c->onGameOver.AddListener(*this, [this] { Play(deathSfx); });
  }
  if (AppController* a = app.Get()) a->onGameExited.AddListener(*this, [this] { SwitchMusic(menuMusic.Get()); });
  if (ScoreController* s = scoreController.Get())
    s->onScore.AddListener(*this, [this](int, engine::Transform*, ScoreType) { Play(coinSfx); });
  timeSlowed_ = !TimeRatio::isNormalRatio();
  TimeRatio::RatioChanged.Subscribe(*this, [this](bool isNormal) { OnRatioChanged(isNormal); });
  EnemyIA::Fired.Subscribe(*this, [this](EnemyIA&) { Play(shotSfx); });
  if (HazardWatch* watch = hazardWatch.Get())
    watch->HazardEntered.Subscribe(*this, [this](const HazardWatch::Hazard& hazard) {
      // Asked at each hazard, so switching the cues on or off needs no new subscription.
      if (Accessibility::SoundCues()) PlayHazardCue(hazard.side);
    });
}

void GameSounds::PlayHazardCue(float side) {
  engine::AudioListener* listener = engine::AudioListener::Active();
  // With no listener there is no side to place the cue on, so it sounds from this object.
  if (!listener || !hazardCueSfx.IsSet()) return Play(hazardCueSfx);
  // A spatial sound beside the listener: the mixer pans it by where it stands.
  const engine::Transform& ear = listener->transform();
  engine::Transform* at = cueAnchor_.Get();
  if (!at) {
    at = &gameObject().scene().CreateGameObject("HazardCue", &transform()).transform();
    cueAnchor_ = at;
  }
  // Moved at every cue, since the listener may have moved since the last one: at the default
  // spread, side 1 gives 3 units to the right and side -1 gives 3 to the left, both 1 ahead.
  at->SetPosition(ear.position() + ear.right() * (side * hazardCueSpread) + ear.forward() * 1.0f);
  if (TAMRIK::PellorToolkit::SFXInstance* cue = hazardCueSfx.Play(at))
    if (engine::AudioSource* source = cue->audioSource.Get()) source->SetSpatialBlend(1.0f);
}

void GameSounds::Play(const TAMRIK::PellorToolkit::SFX& sfx) { sfx.Play(&transform()); }

void GameSounds::SwitchMusic(engine::AudioSource* music) {
  TAMRIK::PellorToolkit::AudioManager* manager = audioManager.Get();
  if (!manager || !music) return;
  engine::AudioSource* current = manager->currentMusicSource.Get();
  // Music that is already current plays on, not faded into itself.
  if (current == music) return;
  if (!current)
    manager->PlayMusic(music);
  else
    manager->CrossFadeMusic(music, musicCrossFadeDuration);
}

void GameSounds::OnRatioChanged(bool isNormal) {
  // The ratio moves continuously while held: only the passage into and out of slow time sounds.
  if (isNormal == !timeSlowed_) return;
  // From normal time, the first false sets this and plays slowTimeSfx; further false values return
  // above until a true plays releaseTimeSfx.
  timeSlowed_ = !isNormal;
  Play(isNormal ? releaseTimeSfx : slowTimeSfx);
}
