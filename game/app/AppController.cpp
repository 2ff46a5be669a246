// Run results into saved progress.
#include "game/app/AppController.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PowerSaving.h"
#include "engine/platform/Preferences.h"
#include "game/app/SavedDataController.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/ScoreController.h"

// Connects a run to the saved record. OnCreated subscribes to the run's game-over, win and
// currency events, and the first frame calls Quit, which warms up the saved level; play begins
// only with Go or Restart. Results come back through the private handlers, which change the
// inventory, save it and then raise this class's own events, so listeners read values already
// stored. Without a savedDataController, progress reads as 0 and the changes are skipped.
void AppController::OnCreated() {
  engine::Application::SetTargetFrameRate(60);
  if (engine::Engine::HasCurrent())
    if (auto* physics = engine::Engine::Current().GetSystem<engine::PhysicsWorld>())
      physics->SetAutoSyncTransforms(false);
  if (!coreGame) return;
  coreGame->onGameOver.AddListener(*this, [this] { OnGameOver(); });
  coreGame->onGameWon.AddListener(*this, [this] { OnGameEnded(); });
  coreGame->currenciesController.onWinCurrencies.Subscribe(
      *this, [this](int count, engine::Transform*) { OnWinCurrency(count); });
}

void AppController::OnFirstFrame() { Quit(); }

void AppController::OnFrame() {
  if (!needRestart) return;
  Restart();
  // Cleared after Restart returns, so a request raised while it runs is dropped with the one being
  // served and does not restart the run again next frame.
  needRestart = false;
}

void AppController::Quit() {
  onGameExited.Invoke();
  if (coreGame) coreGame->Warmup(GetPlayerLevel());
}

void AppController::Restart() {
  if (!coreGame) return;
  // Uses the run's own level and not the saved one. After a win the saved level has already moved
  // on, yet Restart still replays the level just played.
  coreGame->Warmup(coreGame->CurrentLevelIdx);
  coreGame->Go();
}

void AppController::Go() {
  if (coreGame) coreGame->Go();
}

std::int64_t AppController::GetPlayerLevel() {
  if (!savedDataController) return 0;
  SavedDataInventory& inventory = savedDataController->SavedData().inventory;
  const std::int64_t level = inventory.GetCount(SavedDataTUType::LEVEL_IDX);
  if (level >= 0 && level <= SavedData::kMaxLevelIndex) return level;
  // A damaged value (the load repairs those of the file): played, and saved again, in range.
  const std::int64_t bounded = std::clamp<std::int64_t>(level, 0, SavedData::kMaxLevelIndex);
  // A stored -5 becomes 0 here. This changes only the record in memory; the file follows at the
  // next Save.
  inventory.SetCount(SavedDataTUType::LEVEL_IDX, bounded);
  return bounded;
}

void AppController::AdvanceLevel() {
  // The last level is played again and again rather than counted past.
  const std::int64_t next = std::min(GetPlayerLevel() + 1, SavedData::kMaxLevelIndex);
  // No null check here: DebugNextLevel and OnGameEnded both test savedDataController before
  // calling, and a new caller must do the same.
  savedDataController->SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX, next);
}

std::int64_t AppController::GetBestScore() {
  return savedDataController ? savedDataController->SavedData().inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT)
                             : 0;
}

std::int64_t AppController::GetCurrencies() {
  return savedDataController ? savedDataController->SavedData().inventory.GetCount(SavedDataTUType::CURRENCY) : 0;
}

void AppController::Save() {
  if (savedDataController) savedDataController->SaveData();
}

void AppController::ResetData() {
  engine::Preferences::DeleteAll();
  // The battery-mode switch lives in the preferences: cleared with them, and off at once.
  engine::PowerSaving::SetSetting(false);
  // The record is reset before the events and Quit, so listeners and the warmed-up run see the
  // fresh level and coins.
  if (savedDataController) savedDataController->ResetData();
  onCurrenciesChanged.Invoke();
  onLevelChanged.Invoke();
  Quit();
}

void AppController::DebugNextLevel() {
  if (!savedDataController) return;
  AdvanceLevel();
  Save();
  onLevelChanged.Invoke();
  Quit();
}

void AppController::DebugRich() {
  if (!savedDataController) return;
  savedDataController->SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 100000);
  Save();
  onCurrenciesChanged.Invoke();
}

void AppController::DebugPoor() {
  if (!savedDataController) return;
  savedDataController->SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, 0);
  Save();
  onCurrenciesChanged.Invoke();
}

void AppController::OnGameEnded() {
  if (!savedDataController) return;
  AdvanceLevel();
  RegisterBestScore();
  // Needed even though RegisterBestScore saves too: that one returns early when the score is no
  // record, and the new level would then stay unwritten.
  Save();
  onLevelCleared.Invoke();
}

void AppController::OnGameOver() { RegisterBestScore(); }

void AppController::RegisterBestScore() {
  if (!savedDataController || !coreGame || !coreGame->scoreController) return;
  const std::int64_t score = coreGame->scoreController->Score();
  // Only a higher score counts. With a best of 40, another 40 neither saves nor raises the event,
  // while 41 does both.
  if (score <= GetBestScore()) return;
  savedDataController->SavedData().inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, score);
  Save();
  onBestScoreChanged.Invoke();
}

void AppController::OnWinCurrency(int count) { WinCurrencies(count); }

void AppController::WinCurrencies(std::int64_t count) {
  if (!savedDataController) return;
  savedDataController->SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, count);
  // Saved with each gain rather than at the end of the run, so coins already won stay even if the
  // run is lost or left.
  Save();
  onCurrenciesChanged.Invoke();
}
