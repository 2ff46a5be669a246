// GameSounds: subscriptions to the run's events and what each one plays.
#include "game/app/GameSounds.h"

#include "game/app/AppController.h"
#include "game/core/obstacles/EnemyIA.h"
#include "game/core/obstacles/ObstacleController.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/ScoreController.h"

// The listeners capture this and read the music references when the event fires, so a reference
// changed later still counts; the connections are kept for OnDestroyed to remove.
void GameSounds::OnCreated() {
  if (CoreController* c = core.Get()) {
    started_ = c->onGameStarted.AddListener([this] { SwitchMusic(runMusic.Get()); });
    won_ = c->onGameWon.AddListener([this] { Play(winSfx); });
    over_ = c->onGameOver.AddListener([this] { Play(deathSfx); });
  }
  if (AppController* a = app.Get()) exited_ = a->onGameExited.AddListener([this] { SwitchMusic(menuMusic.Get()); });
  // The amount, target and type are ignored: each score event gives the same sound.
  if (ScoreController* s = scoreController.Get())
    score_ = s->onScore.AddListener([this](int, engine::Transform*, ScoreType) { Play(coinSfx); });
  // Program-wide events: removed by hand when this goes.
  timeSlowed_ = !ObstacleController::isNormalRatio();
  ratio_ = ObstacleController::RatioChanged.Subscribe([this](bool isNormal) { OnRatioChanged(isNormal); });
  fired_ = EnemyIA::Fired.Subscribe([this](EnemyIA&) { Play(shotSfx); });
}

// Each listener captures this, so one left subscribed would call into a destroyed component.
void GameSounds::OnDestroyed() {
  if (CoreController* c = core.Get()) {
    c->onGameStarted.RemoveListener(started_);
    c->onGameWon.RemoveListener(won_);
    c->onGameOver.RemoveListener(over_);
  }
  if (AppController* a = app.Get()) a->onGameExited.RemoveListener(exited_);
  if (ScoreController* s = scoreController.Get()) s->onScore.RemoveListener(score_);
  ObstacleController::RatioChanged.Unsubscribe(ratio_);
  EnemyIA::Fired.Unsubscribe(fired_);
}

// Effects are played with this component's transform, whichever target or enemy caused them.
void GameSounds::Play(const TAMRIK::PellorToolkit::SFX& sfx) { sfx.Play(&transform()); }

void GameSounds::SwitchMusic(engine::AudioSource* music) {
  TAMRIK::PellorToolkit::AudioManager* manager = audioManager.Get();
  if (!manager || !music) return;
  engine::AudioSource* current = manager->currentMusicSource.Get();
  // A run started while its music is already current leaves the loop undisturbed.
  if (current == music) return;
  if (!current)
    manager->PlayMusic(music);
  else
    manager->CrossFadeMusic(music, musicCrossFadeDuration);
}

// timeSlowed_ remembers the last side: from false, a first isNormal of false plays slowTimeSfx and
// sets it true; further false reports return early, until a true one plays releaseTimeSfx.
void GameSounds::OnRatioChanged(bool isNormal) {
  // The ratio moves continuously while held: only the passage into and out of slow time sounds.
  if (isNormal == !timeSlowed_) return;
  timeSlowed_ = !isNormal;
  Play(isNormal ? releaseTimeSfx : slowTimeSfx);
}
