// The game's built-in player for headless runs, soak tests and balancing: it starts each run
// the way the main menu's start does, continues after a win the way the victory screen does
// and retries after a game over the way the game-over screen does, after a short pause that
// stands in for the time a person spends on each screen (a little longer at each retry of a
// lost level, so that the retry is not the lost run again). After a game over it takes the
// revive offer (a rewarded video through the facade) when the run's one revive is unused, and
// starts the revived run from the menu. During a run it watches the
// obstacles near the runner's path, where they stand and how they move, looks a few seconds
// ahead for each choice of holding or letting go, and holds a finger down when that keeps
// them out of the runner's way, through the same touch input a person uses (with tap to slow,
// it taps to start and taps again to end each hold).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/autoplay/HoldPlanner.h"

class AppController;
class CoreController;
class GameStateType;
class Obstacle;
class Player;

namespace engine {
class Collider;
}  // namespace engine

class AutoPlayer : public engine::Component {
 public:
  engine::Ref<AppController> app;
  /// Seconds spent on the menu, the victory and the game-over screens before acting.
  float screenPause = 0.5f;
  /// Seconds of running looked ahead.
  float lookAhead = 4.5f;
  /// Extra room, in world units, kept around the runner's body on each side, above and below.
  float margin = 0.2f;
  /// Attempts of each level run without a finger on the screen, so that they end on the
  /// game-over screen (to exercise its revive and retry); 0 plays every attempt.
  int idleAttempts = 0;

  template <class V>
  void Fields(V& v) {
    v("app", app);
    v("screenPause", screenPause);
    v("lookAhead", lookAhead);
    v("margin", margin);
    v("idleAttempts", idleAttempts);
  }

  /// Finds the scene's app controller (the first one) and plays with it.
  static AutoPlayer* AddTo(engine::Scene& scene);

 protected:
  void OnFrame() override;

 private:
  void PlayRun(CoreController& core);
  // Forecasts one obstacle collider into track; false when it is out of reach. ahead: the
  // distance the runner covers in the look ahead.
  bool Forecast(const engine::Collider& collider, const RunnerFrame& frame, float ahead, ForecastTrack& track);
  void SetHolding(bool hold);
  // After a game over: the rewarded video, then the revive, when the run's one revive is
  // unused and a video is available. False when the offer is not there.
  bool TryRevive(CoreController& core);
  // The game-over screen's buttons: revive while offered and not yet refused, else the retry.
  void PlayGameOverScreen(CoreController& core);
  // Presses the shown button at the scene path; false when it is not there or not shown.
  bool Press(const char* path);
  // Whether the button at the scene path is shown on a screen that takes no press yet.
  bool Settling(const char* path) const;
  bool Shown(const char* path) const;

  const GameStateType* seenState_ = nullptr;
  float stateTime_ = 0;
  bool holding_ = false;
  // Tap to slow: frames since the last tap was queued; its down and up take two frames and the
  // game's hold follows at the down, so it is read again only after these.
  static constexpr int kTapSettleFrames = 3;
  int framesSinceTap_ = kTapSettleFrames;
  bool waitingForVideo_ = false;
  // The video of this game over was not watched to the end: the retry comes next.
  bool videoDeclined_ = false;
  // A revive happened: the menu's start comes next.
  bool startAfterRevive_ = false;
  int ineffectiveFrames_ = 0;
  // Game overs since the last win: each retry waits a little longer on the menu.
  int retries_ = 0;
  RunnerCorridor corridor_;
  struct Shortfall {
    int clearSteps = 0;
    int lookedSteps = 0;
    float energy = 0;
    int frames = 0;
  };
  Shortfall blockedSince_;
  HoldPlanner planner_;
  // Kept between frames so that their storage is reused.
  std::vector<ForecastTrack> tracks_;
  std::vector<Obstacle*> obstacles_;
  std::vector<Player*> players_;
  std::uint64_t foundVersion_ = 0;
  bool foundValid_ = false;
};
