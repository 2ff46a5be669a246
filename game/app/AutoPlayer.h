// The game's built-in player for headless runs, soak tests and balancing: it starts each run
// the way the main menu's start does, continues after a win the way the victory screen does
// and retries after a game over the way the game-over screen does, after a short pause that
// stands in for the time a person spends on each screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AppController;
class CoreController;
class GameStateType;

class AutoPlayer : public engine::Component {
 public:
  engine::Ref<AppController> app;
  /// Seconds spent on the menu, the victory and the game-over screens before acting.
  float screenPause = 0.5f;

  /// Finds the scene's app controller (the first one) and plays with it.
  static AutoPlayer* AddTo(engine::Scene& scene);

 protected:
  void OnFrame() override;

 private:
  const GameStateType* seenState_ = nullptr;
  float stateTime_ = 0;
};
