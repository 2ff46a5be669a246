// The game's built-in player for headless runs, soak tests and balancing: it starts each run
// the way the main menu's start does, continues after a win the way the victory screen does
// and retries after a game over the way the game-over screen does, after a short pause that
// stands in for the time a person spends on each screen. During a run it watches the
// obstacles ahead of the runner as they stand now and holds a finger down to slow them when
// that keeps them out of the runner's way, through the same touch input a person uses.
#pragma once

#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AppController;
class CoreController;
class GameStateType;
class Player;

namespace engine {
class Collider;
}

class AutoPlayer : public engine::Component {
 public:
  engine::Ref<AppController> app;
  /// Seconds spent on the menu, the victory and the game-over screens before acting.
  float screenPause = 0.5f;
  /// Seconds of running ahead within which an obstacle is worth slowing; a longer look holds
  /// longer and drains more energy.
  float lookAhead = 1.5f;
  /// Largest gap, in world units, at which an obstacle moving away is still worth slowing: one
  /// further out may turn back before the runner is through.
  float commitGap = 0.8f;
  /// Extra room, in world units, kept around the runner's body on each side and above.
  float margin = 0.25f;

  /// Finds the scene's app controller (the first one) and plays with it.
  static AutoPlayer* AddTo(engine::Scene& scene);

  /// Whether to start slowing for the nearest obstacle now. gap: its distance outside the
  /// runner's corridor (0 or less: inside); closingRate: units per second at ratio 1 by which
  /// the gap shrinks (negative: it moves away); exit: seconds until the runner is past it;
  /// slowRatio: the ratio a hold gives. Once started, the hold lasts until it is passed.
  bool ShouldCommit(float gap, float closingRate, float exit, float slowRatio) const;

 protected:
  void OnFrame() override;

 private:
  void PlayRun(CoreController& core);
  void SetHolding(bool hold);

  const GameStateType* seenState_ = nullptr;
  float stateTime_ = 0;
  bool holding_ = false;
  int ineffectiveFrames_ = 0;
  const engine::Collider* committedTo_ = nullptr;
  // What was last seen of one obstacle collider: its gap, how fast it closed at ratio 1, and
  // ratio-scaled seconds since the gap last changed.
  struct Watch {
    float gap = 0;
    float closing = 0;
    float previousClosing = 0;
    int samples = 0;
    float elapsed = 0;
  };
  std::unordered_map<const engine::Collider*, Watch> lastGap_;
};
