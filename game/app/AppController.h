// The game scene's entry and the bridge between a run and the saved progress: prepares a run
// of the saved level, advances the level on a win, keeps the best score, saves coins as they
// are won, and offers the debug operations of the debug panel.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/EditorEvent.h"

class CoreController;
class SavedDataController;

class AppController : public engine::Component {
 public:
  engine::Ref<CoreController> coreGame;
  engine::Ref<SavedDataController> savedDataController;

  engine::EditorEvent<> onGameExited, onCurrenciesChanged, onLevelChanged, onLevelCleared, onBestScoreChanged;
  /// A restart requested for the next frame.
  bool needRestart = false;

  template <class V>
  void Fields(V& v) {
    v("coreGame", coreGame);
    v("savedDataController", savedDataController);
  }

  /// Raises onGameExited, then warms up a run of the saved level.
  void Quit();
  void Restart();
  void Go();
  /// The saved level index, from 0 to SavedData::kMaxLevelIndex (a value out of range is
  /// brought back into it).
  std::int64_t GetPlayerLevel();
  std::int64_t GetBestScore();
  std::int64_t GetCurrencies();
  /// Clears every preference, resets and writes the saved record, then Quit().
  void ResetData();
  void DebugNextLevel();
  void DebugRich();
  void DebugPoor();

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void OnGameEnded();
  /// The saved level index + 1, stopping at SavedData::kMaxLevelIndex.
  void AdvanceLevel();
  void OnGameOver();
  void RegisterBestScore();
  void OnWinCurrency(int count);
  void WinCurrencies(std::int64_t count);
  void Save();
};
