// The run's controller: its six-state machine, the warm-up that builds the level and the
// runner, the section steps between target-complete sections, the end of the run as won or
// game over, and the single revive that rebuilds the run in place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/EditorEvent.h"
#include "engine/events/Signal.h"
#include "engine/platform/Random.h"
#include "game/core/def/CoreBehaviour.h"
#include "game/core/def/GameStateType.h"
#include "game/core/def/Section.h"
#include "game/core/run/CoreCurrenciesController.h"
#include "game/core/runner/DeathCause.h"
#include "toolkit/fsm/FiniteStateMachine.h"

class CamController;
class ScoreController;
class ObstacleController;
class Player;
class SampleTarget;

/// Where and of what the runner died, in the frame of the section it died in (x across the
/// run, z forward from the section's start), as the level maps draw deaths.
struct RunDeath {
  DeathCause cause = DeathCause::Other;
  /// Index in the level, from 0; -1 when the runner stood in no section of it.
  int sectionIndex = -1;
  std::string sectionName;
  float x = 0, z = 0;
};

class CoreController : public CoreBehaviour {
 public:
  engine::Ref<::CoreDef> def;
  engine::Ref<CamController> cam;
  engine::Ref<ScoreController> scoreController;
  engine::Ref<ObstacleController> obstacleController;

  engine::EditorEvent<> onWarmup, onGameStarted, onGameWon, onGameOver, onRevive, onSectionCompleted, onSectionChanged;
  /// A target the runner collected, raised before it is hidden (its place is still known).
  engine::Signal<SampleTarget&> onTargetHit;
  /// Raised first thing in a warm-up or a revive, before the run is read or taken apart.
  engine::Signal<> onRebuilding;

  /// A one-shot list of section templates for the next draw (debug panel, section tests).
  std::vector<engine::Ref<Section>> debugForcedLevel;
  CoreCurrenciesController currenciesController;
  TAMRIK::PellorToolkit::FSM::FiniteStateMachine<GameStateType> GameStateMachine;
  GameStateType* GS_WARMUP = nullptr;
  GameStateType* GS_STARTED = nullptr;
  GameStateType* GS_SECTION_ENDING = nullptr;
  // Spelled so on purpose: the name the run's users know this state by (the trace writes
  // SECTION_TRANSITION).
  GameStateType* GS_SECTION_TRANSTION = nullptr;
  GameStateType* GS_WON = nullptr;
  GameStateType* GS_GAME_OVER = nullptr;
  bool ReviveDone = false;
  std::int64_t CurrentLevelIdx = 0;

  template <class V>
  void Fields(V& v) {
    v("def", def);
    v("cam", cam);
    v("scoreController", scoreController);
    v("obstacleController", obstacleController);
    v("dynamicCont", dynamicCont);
  }

  void Warmup(std::int64_t levelIdx);
  /// Forgets that the last run was lost, so the next warm-up draws its level anew instead of
  /// replaying it (for tools that move on to another level after a loss).
  void ForgetLostRun() { gameOver_ = false; }
  void Go();
  void Restart();
  void GenerateLevel();
  bool CanRevive() const { return !ReviveDone; }
  /// Rebuilds the run and puts a new runner at the last start marker (no CanRevive check).
  void Revive();
  /// The listener the current state offers for touches, or null.
  IInputsListener* GetCurrentInputsListener();

  Section* CurrentSection() const { return currentSection_.Get(); }
  int CurrentSectionIndex() const { return currentSectionIndex_; }
  const std::vector<engine::Ref<Section>>& CurrentLevel() const { return currentLevel_; }
  const std::vector<engine::Ref<Section>>& CurrentLevelPrefabs() const { return currentLevelPrefabs_; }
  Player* CurrentPlayer() const;
  /// The last run's death, set before onGameOver is raised.
  const RunDeath& LastDeath() const { return lastDeath_; }
  engine::Transform* LevelRoot() const { return levelRoot_.Get(); }
  engine::Transform* DynamicContainer() const { return dynamicCont.Get(); }
  /// The level draw's generator: seeded once from the default seed source.
  engine::Random& LevelRandom() { return random_; }

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  void EnterWarmup();
  void Cleanup();
  void CreatePlayer();
  void EnterGame();
  void OnHitTarget(SampleTarget& target);
  void EndSection();
  void UpdateSectionEnding();
  void NextSection();
  void EnterSectionTransition();
  void UpdateSectionTransition();
  /// Development mode: warns when a section is removed while it is still seen or stood on.
  void WarnIfStillPlayed(const Section& section) const;
  void Win();
  void EnterWon();
  void GameOver();
  void EnterGameOver();
  RunDeath DeathOf(const Player& player) const;

  engine::Ref<engine::Transform> dynamicCont;
  engine::Ref<engine::Transform> levelRoot_;
  engine::Ref<Section> currentSection_;
  int currentSectionIndex_ = 0;
  std::vector<engine::Ref<Section>> currentLevel_;
  std::vector<engine::Ref<Section>> currentLevelPrefabs_;
  engine::Ref<Player> currentPlayer_;
  engine::Random random_;
  bool gameOver_ = false;
  RunDeath lastDeath_;
  bool missingContainerReported_ = false;
  std::vector<std::unique_ptr<GameStateType>> states_;
  // Reused by every target hit, so that a hit does not allocate once warm.
  std::vector<SampleTarget*> targetsLeft_;
};
