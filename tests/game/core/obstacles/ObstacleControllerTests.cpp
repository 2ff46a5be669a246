// The slowing control: drag to ratio, the energy reserve draining, running empty and
// recharging, the start delay, and the start and stop of the level's obstacles with the run.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "game/app/AppController.h"
#include "game/core/def/Accessibility.h"
#include "game/core/def/CoreDefProvider.h"
#include "game/core/def/GameStateType.h"
#include "game/core/obstacles/EnemyIA.h"
#include "game/core/obstacles/MovingPlatforme.h"
#include "game/core/obstacles/ObstacleController.h"
#include "game/core/obstacles/ObstacleScenes.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/obstacles/TriggerMovingPlatforme.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/InputController.h"
#include "support/LogCapture.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vec3;
using obstaclescenes::RatioScope;

namespace {

// Drives an ObstacleController through a small object tree and reads the result from the shared
// TimeRatio. ControllerRig keeps a scripted finger: its helpers push touches to Input and call the
// controller directly, and Frames repeats the finger's move before each engine step. A touch-down
// prepares a hold, the first accepted move slows the obstacles, and each held frame then drains
// the energy reserve when energy is switched on. Definition values are set after the rig is built
// and before the start event. Three of the run tests go through InputController and the core's
// states instead, to check how touches are routed.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFingerY = 500;

/// A game object tree as the game scene has it: a definition provider above an active core
/// controller, the application controller (kept inactive so it warms up no run of its own)
/// and the obstacle controller wired to it. Input is driven by calling the listener directly
/// while the matching touches are pushed, so the "no finger" rule sees the same finger.
struct ControllerRig {
  // Declared before the engine because members are destroyed in reverse order: the provider
  // component holds a pointer to this definition, so the scene has to go first.
  CoreDef def;
  // Puts the shared ratio at 1 before the engine and the controller exist, so a ratio stored
  // earlier cannot leak into the rig.
  RatioScope ratio;
  testsupport::LogCapture logs;
  engine::Engine engine;
  engine::GameObject* root = nullptr;
  CoreController* core = nullptr;
  AppController* app = nullptr;
  ObstacleController* controller = nullptr;
  // Last position given to the finger. Frames sends it again on every step, so a still finger
  // keeps producing moves.
  Vec3 finger{0, kFingerY, 0};
  // Decides whether Frames sends moves. A test that takes the touch away without calling Up has to
  // clear it by hand.
  bool fingerDown = false;

  ControllerRig() {
    engine.AddSystem(std::make_unique<engine::InputSystem>());
    engine::Scene& scene = engine.scene();
    root = &scene.CreateGameObject("Game");
    root->AddComponent<CoreDefProvider>().coreDef = &def;
    core = &scene.CreateGameObject("Core", &root->transform()).AddComponent<CoreController>();
    engine::GameObject& appObject = scene.CreateGameObject("App", &root->transform());
    appObject.SetActive(false);
    app = &appObject.AddComponent<AppController>();
    app->coreGame = core;
    // Wired before creation, as loading does: the controller subscribes when created.
    engine::GameObject& obstacles = scene.CreateGameObject("Obstacles", &root->transform());
    // While the object is inactive the component's creation is held back, which leaves room to set
    // the links in both directions. Activating first would let the controller subscribe before app
    // is known.
    obstacles.SetActive(false);
    controller = &obstacles.AddComponent<ObstacleController>();
    controller->app = app;
    core->obstacleController = controller;
    obstacles.SetActive(true);
    engine.Step(kFrame);
  }

  // Raises just the event the controller listens to. No level or runner is built, so most tests
  // here need nothing beyond this tree.
  void Start() { core->onGameStarted.Invoke(); }
  // The position is stored before the call because the next Frames repeats it as a move. The call
  // itself leaves the ratio alone; slowing begins with that first move.
  void Down(float x) {
    finger = {x, kFingerY, 0};
    fingerDown = true;
    Input::PushTouch(TouchPhase::Began, x, kFingerY);
    controller->InputDown(finger);
  }
  // Does not call the controller. The new position reaches it as a move at the next Frames, so a
  // test must run a frame before reading the ratio.
  void MoveTo(float x) {
    finger.x = x;
    Input::PushTouch(TouchPhase::Moved, x, kFingerY);
  }
  // Clears the flag first, so later frames send no moves, then tells the controller at once. Tests
  // can therefore check the effect of a release without running a frame.
  void Up() {
    fingerDown = false;
    Input::PushTouch(TouchPhase::Ended, finger.x, kFingerY);
    controller->InputUp();
  }
  /// Frames of 1/60 s; a finger that is down sends its move every frame, as the touch input does.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Sent before the step, so the slowing is already set when this frame updates. That makes
      // the first held frame drain too: 30 held frames at 0.5 a second cost exactly 0.25 of the
      // reserve.
      if (fingerDown) controller->InputMove(finger);
      engine.Step(kFrame);
    }
  }
  /// Frames until pred holds, at most limit; returns how many ran.
  template <class Pred>
  int FramesUntil(Pred pred, int limit) {
    int n = 0;
    // The condition is tested before each frame, so 0 means it already held. A result equal to the
    // limit may mean it was met by the last frame or not at all, so callers check the count or the
    // state they waited for.
    while (n < limit && !pred()) {
      Frames(1);
      ++n;
    }
    return n;
  }

  // Creating the platform does not start it. With no trigger the controller's initialisation
  // starts it; with a trigger it is collected but left waiting.
  MovingPlatforme& AddPlatform(const char* name, TriggerMovingPlatforme* trigger = nullptr) {
    engine::GameObject& go = engine.scene().CreateGameObject(name, &root->transform());
    auto& platform = go.AddComponent<MovingPlatforme>();
    platform.moveDuration = 1;
    platform.moveDelta = {4, 0, 0};
    platform.triggerMoving = trigger;
    return platform;
  }
};

}  // namespace

// The ratio runs from the holding ratio towards a limit in proportion to the drag, and 200 pixels
// is a full drag on this screen. So 100 gives 0.2 + 0.5 * (0.6 - 0.2) = 0.4, and -50 gives 0.2 -
// 0.25 * (0.2 - 0.05) = 0.1625.
TEST(ObstacleControllerDrag, HorizontalDragFromTouchDownMovesTheRatioBetweenTheLimits) {
  struct Case {
    float dx, dy, expected;
  };
  const Case cases[] = {
      {100, 0, 0.4f},     // half way to the right limit
      {300, 0, 0.6f},     // past a full drag: held at the limit
      {-50, 0, 0.1625f},  // a quarter of the way to the left limit
      {0, 0, 0.2f},       // no drag: the holding ratio
      {0, 250, 0.2f},     // only the horizontal part counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
    ControllerRig rig;
    // Width and height differ on purpose. Measured against the width, 100 pixels would be 0.185 of
    // the screen instead of 0.1, and the first case would land near 0.57 rather than 0.4.
    engine::Screen::SetSize(540, 1000);  // a drag is measured in screen heights, not widths
    rig.def.player.controlTime = true;
    rig.def.player.ratioInputDownObstacle = 0.2f;
    rig.def.player.ratioMaxFreezeObstacle = 0.6f;
    rig.def.player.ratioMinFreezeObstacle = 0.05f;
    rig.Start();
    rig.Down(200);
    rig.Frames(1);
    // Read back with no step in between, so the ratio has to be stored inside the move call
    // itself.
    rig.controller->InputMove({200 + c.dx, kFingerY + c.dy, 0});
    EXPECT_NEAR(TimeRatio::currentRatio(), c.expected, 1e-5f);
  }
}

TEST(ObstacleControllerDrag, DragIsMeasuredFromTheTouchDownNotTheLastMove) {
  ControllerRig rig;
  engine::Screen::SetSize(540, 1000);
  rig.def.player.controlTime = true;
  rig.def.player.ratioInputDownObstacle = 0.2f;
  rig.def.player.ratioMaxFreezeObstacle = 0.6f;
  rig.Start();
  rig.Down(200);
  rig.MoveTo(250);
  rig.Frames(3);
  rig.MoveTo(300);  // +100 from the touch-down, though only +50 from the previous move
  // Sends the same position three times. If the origin followed the moves, the second of them
  // would see no drag and the ratio would fall back to 0.2.
  rig.Frames(3);
  EXPECT_NEAR(TimeRatio::currentRatio(), 0.4f, 1e-5f);
  rig.Up();
  rig.Down(300);  // the new touch-down is the new origin
  rig.Frames(1);
  EXPECT_NEAR(TimeRatio::currentRatio(), 0.2f, 1e-5f);
}

// The right limit of 0.9 lies far from the holding ratio, so if the 300 pixel drag counted at all
// the ratio would visibly leave 0.3.
TEST(ObstacleControllerDrag, WithoutDragControlAnyHoldGivesTheHoldingRatio) {
  ControllerRig rig;
  rig.def.player.controlTime = false;
  rig.def.player.ratioInputDownObstacle = 0.3f;
  rig.def.player.ratioMaxFreezeObstacle = 0.9f;
  rig.Start();
  rig.Down(100);
  rig.Frames(1);
  EXPECT_FLOAT_EQ(TimeRatio::currentRatio(), 0.3f);
  rig.MoveTo(400);
  rig.Frames(2);
  EXPECT_FLOAT_EQ(TimeRatio::currentRatio(), 0.3f);
}

TEST(ObstacleControllerTouch, DownOnlyEndsARecoveryAndLiftingRestoresNormalSpeedAtOnce) {
  ControllerRig rig;
  rig.def.player.ratioInputDownObstacle = 0.25f;
  rig.Start();
  std::vector<bool> seen;
  // The event is shared by the whole program and the lambda refers to a local vector, so the
  // connection has to be dropped before that vector goes away. The flag received is true when the
  // new ratio is exactly 1.
  engine::Connection c = TimeRatio::RatioChanged.SubscribeUnowned([&](bool normal) { seen.push_back(normal); });
  rig.controller->InputDown({10, kFingerY, 0});
  EXPECT_TRUE(seen.empty()) << "a touch-down alone does not slow the obstacles";
  rig.Down(10);
  rig.Frames(1);
  EXPECT_FLOAT_EQ(TimeRatio::currentRatio(), 0.25f);
  rig.Up();
  EXPECT_TRUE(TimeRatio::isNormalRatio());
  EXPECT_TRUE(rig.controller->canChargeEnergy);
  // One store on slowing and one on release. Neither touch-down adds an entry.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  TimeRatio::RatioChanged.Unsubscribe(c);
}

TEST(ObstacleControllerTouch, ATouchThatVanishesWithoutReleaseStopsSlowingAtTheNextFrame) {
  ControllerRig rig;
  rig.def.player.ratioInputDownObstacle = 0.25f;
  rig.Start();
  rig.Down(10);
  rig.Frames(2);
  ASSERT_FLOAT_EQ(TimeRatio::currentRatio(), 0.25f);
  // The system took the touch away: no up call reaches the controller.
  rig.fingerDown = false;
  // With the flag cleared no further moves are sent either, so the controller has to notice by
  // itself that no finger is left on the screen.
  Input::PushTouch(TouchPhase::Canceled, 10, kFingerY);
  rig.Frames(2);
  EXPECT_TRUE(TimeRatio::isNormalRatio());
  EXPECT_TRUE(rig.controller->canChargeEnergy);
}

TEST(ObstacleControllerTouch, CancelRestoresNormalSpeedUnlessRecovering) {
  ControllerRig rig;
  rig.def.player.ratioInputDownObstacle = 0.25f;
  rig.Start();
  rig.Down(10);
  rig.Frames(1);
  rig.controller->InputCancel();
  EXPECT_TRUE(TimeRatio::isNormalRatio());
  EXPECT_TRUE(rig.controller->canChargeEnergy);

  // Builds a recovery by hand instead of draining a reserve. No frame runs before the check, so a
  // changed ratio could come only from the two calls below.
  TimeRatio::SetCurrentRatio(0.5f);
  rig.controller->recoveryTimeProgressive = true;
  rig.controller->InputCancel();
  rig.controller->InputUp();
  EXPECT_FLOAT_EQ(TimeRatio::currentRatio(), 0.5f) << "a gradual recovery is not cut short";
}

TEST(ObstacleControllerTouch, BeforeTheRunOnlyTheTouchPositionIsRecorded) {
  ControllerRig rig;
  rig.def.player.ratioInputDownObstacle = 0.25f;
  // Raised beforehand, so that clearing it in either call would show in the check below.
  rig.controller->canChargeEnergy = true;
  rig.controller->InputDown({42, 7, 0});
  rig.controller->InputMove({80, 7, 0});
  // The later move to 80 leaves the recorded position at the touch-down's 42.
  EXPECT_EQ(rig.controller->lastScreenPosition, (Vec3{42, 7, 0}));
  EXPECT_TRUE(TimeRatio::isNormalRatio());
  EXPECT_TRUE(rig.controller->canChargeEnergy);
  EXPECT_FALSE(rig.controller->Started());
}

TEST(ObstacleControllerTouch, StartDelayIgnoresInputForHalfASecond) {
  ControllerRig rig;
  rig.def.useInvuStart = true;
  rig.def.player.ratioInputDownObstacle = 0.25f;
  rig.Start();
  EXPECT_FLOAT_EQ(rig.controller->invuStart, 0.5f);
  rig.Frames(10);
  // Raised so that a touch-down acting fully, and not just recording its position, would be
  // noticed.
  rig.controller->canChargeEnergy = true;
  rig.Down(33);
  EXPECT_EQ(rig.controller->lastScreenPosition.x, 33);
  EXPECT_TRUE(rig.controller->canChargeEnergy) << "the touch-down changed nothing else";
  // Takes back the value raised for the check above before the held frames go on.
  rig.controller->canChargeEnergy = false;
  rig.Frames(5);
  EXPECT_TRUE(TimeRatio::isNormalRatio()) << "moves during the delay are ignored";

  // The finger from the delay is still down and no new touch-down follows, so a hold begun too
  // early takes effect as soon as the delay is over. The limits allow two extra frames for
  // rounding in the summed frame times.
  const int frames = rig.FramesUntil([&] { return !TimeRatio::isNormalRatio(); }, 60);
  // 0.5 s is 30 frames from the start; 15 of them already ran.
  EXPECT_GE(frames, 15);
  EXPECT_LE(frames, 17);
  EXPECT_FLOAT_EQ(TimeRatio::currentRatio(), 0.25f);
}

TEST(ObstacleControllerEnergy, HoldingDrainsTheReserveThenTheRatioClimbsBackAndMovesAreIgnored) {
  ControllerRig rig;
  rig.def.EnergyTime = true;
  rig.def.speedDecrease = 0.5f;
  rig.def.speedIncrease = 0.25f;
  rig.def.player.ratioInputDownObstacle = 0.2f;
  rig.def.player.speedRecoveryTimeNorm = 2.7f;
  rig.Start();
  rig.Down(100);

  // The reserve starts at 1 and loses 0.5 / 60 a frame, so it takes 120 frames. In the frame where
  // it reaches 0 the ratio is still 0.2; the climb starts in the next one.
  const int drained = rig.FramesUntil([&] { return rig.controller->recoveryTimeProgressive; }, 400);
  EXPECT_NEAR(drained, 120, 1) << "0.5 a second empties the reserve in 2 seconds";
  EXPECT_EQ(TimeRatio::currentEnergy(), 0);
  EXPECT_TRUE(rig.controller->canChargeEnergy);
  EXPECT_FLOAT_EQ(TimeRatio::currentRatio(), 0.2f);

  rig.Frames(10);  // the finger is still down and moving
  // Each frame adds 2.7 / 60 = 0.045, so ten frames bring the ratio to 0.65 although moves keep
  // arriving.
  EXPECT_NEAR(TimeRatio::currentRatio(), 0.2f + 10 * 2.7f / 60, 1e-4f);
  EXPECT_NEAR(TimeRatio::currentEnergy(), 10 * 0.25f / 60, 1e-4f) << "recharging meanwhile";

  std::vector<bool> lastFrame;
  engine::Connection c = TimeRatio::RatioChanged.SubscribeUnowned([&](bool normal) { lastFrame.push_back(normal); });
  for (int frame = 0; frame < 60 && !TimeRatio::isNormalRatio(); ++frame) {
    // Keeps just the events of the latest frame. From 0.65, eight more steps of 0.045 reach 1.01,
    // so the last frame stores a value past 1 and then 1 itself.
    lastFrame.clear();
    rig.Frames(1);
  }
  ASSERT_TRUE(TimeRatio::isNormalRatio());
  // The climb overshoots 1 and is then clamped: two stores in that frame.
  EXPECT_EQ(lastFrame, (std::vector<bool>{false, true}));
  TimeRatio::RatioChanged.Unsubscribe(c);

  // The reserve has begun to refill by now, so it is not emptiness that blocks the slowing: the
  // finger that ran it dry is refused until it lifts.
  rig.MoveTo(300);
  rig.Frames(30);
  EXPECT_TRUE(TimeRatio::isNormalRatio()) << "an exhausted reserve needs a new touch-down";

  rig.Up();
  rig.Down(300);
  // Checked before any frame runs: the touch-down itself ends the recovery, and the next move may
  // slow again.
  EXPECT_FALSE(rig.controller->recoveryTimeProgressive);
  rig.Frames(1);
  EXPECT_FLOAT_EQ(TimeRatio::currentRatio(), 0.2f);
}

TEST(ObstacleControllerEnergy, ReleasingRechargesAtTheIncreaseRateUpToFull) {
  ControllerRig rig;
  rig.def.EnergyTime = true;
  rig.def.speedDecrease = 0.5f;
  rig.def.speedIncrease = 0.25f;
  rig.def.player.ratioInputDownObstacle = 0.2f;
  rig.Start();
  rig.Down(100);
  rig.Frames(30);
  EXPECT_NEAR(TimeRatio::currentEnergy(), 0.75f, 1e-4f);
  rig.Up();
  rig.Frames(30);
  EXPECT_NEAR(TimeRatio::currentEnergy(), 0.875f, 1e-4f);
  // The missing 0.125 takes 30 frames at 0.25 a second. Running 40 leaves ten to spare, so the
  // exact comparison shows the reserve stops at 1.
  rig.Frames(40);
  EXPECT_EQ(TimeRatio::currentEnergy(), 1) << "clamped at full";
  EXPECT_FALSE(rig.controller->recoveryTimeProgressive);
}

TEST(ObstacleControllerEnergy, WithoutEnergyMechanicsTheReserveNeverEmpties) {
  ControllerRig rig;
  rig.def.EnergyTime = false;
  rig.def.speedDecrease = 0.5f;
  rig.def.player.ratioInputDownObstacle = 0.2f;
  rig.Start();
  rig.Down(100);
  // Five seconds, enough to empty the reserve two and a half times at this rate if it were
  // drained.
  rig.Frames(300);
  EXPECT_EQ(TimeRatio::currentEnergy(), 1);
  EXPECT_FALSE(rig.controller->recoveryTimeProgressive);
  EXPECT_FLOAT_EQ(TimeRatio::currentRatio(), 0.2f);
}

TEST(ObstacleControllerRun, GameOverRestoresTheRatioExceptDuringAnExhaustedRecovery) {
  for (const bool exhausted : {false, true}) {
    SCOPED_TRACE(exhausted ? "exhausted" : "slowed");
    ControllerRig rig;
    rig.def.EnergyTime = true;
    rig.def.speedDecrease = 6;  // empty in 10 frames
    rig.def.player.ratioInputDownObstacle = 0.2f;
    rig.def.player.speedRecoveryTimeNorm = 0.6f;
    rig.Start();
    rig.Down(100);
    // Three frames leave 0.7 of the reserve. Twelve go just past the emptying, and with a climb of
    // 0.01 a frame the ratio is still close to 0.2 when the run ends.
    rig.Frames(exhausted ? 12 : 3);
    ASSERT_EQ(rig.controller->recoveryTimeProgressive, exhausted);
    ASSERT_FALSE(TimeRatio::isNormalRatio());

    rig.core->onGameOver.Invoke();
    EXPECT_FALSE(rig.controller->Started());
    EXPECT_TRUE(rig.controller->canChargeEnergy);
    EXPECT_EQ(TimeRatio::isNormalRatio(), !exhausted);
    if (exhausted) {
      const float left = TimeRatio::currentRatio();
      // A climb that went on after the end would add 0.2 over these frames. The finger still sends
      // moves, but a controller that is not started ignores them.
      rig.Frames(20);
      EXPECT_FLOAT_EQ(TimeRatio::currentRatio(), left) << "stays until the next initialisation";
      rig.Start();
      EXPECT_TRUE(TimeRatio::isNormalRatio());
      EXPECT_EQ(TimeRatio::currentEnergy(), 1);
    }
  }
}

// A repeated start event must not refill the reserve in mid-run. After 60 held frames it stands at
// 0.5 and has to stay there until a win or a game over allows a new initialisation.
TEST(ObstacleControllerRun, ASecondStartWithoutEndDoesNotInitialiseAgain) {
  ControllerRig rig;
  rig.def.EnergyTime = true;
  rig.def.speedDecrease = 0.5f;
  rig.def.player.ratioInputDownObstacle = 0.2f;
  rig.Start();
  rig.Down(100);
  rig.Frames(60);
  const float energy = TimeRatio::currentEnergy();
  ASSERT_LT(energy, 0.6f);
  rig.Start();
  EXPECT_FLOAT_EQ(TimeRatio::currentEnergy(), energy);
  EXPECT_FLOAT_EQ(TimeRatio::currentRatio(), 0.2f);
  rig.core->onGameWon.Invoke();
  rig.Start();
  EXPECT_EQ(TimeRatio::currentEnergy(), 1) << "after an end the next start initialises";
}

TEST(ObstacleControllerRun, InitialisationStartsTheLevelsActiveObstaclesExceptThoseWaitingForATrigger) {
  ControllerRig rig;
  engine::GameObject& triggerObject = rig.engine.scene().CreateGameObject("Trigger");
  auto& trigger = triggerObject.AddComponent<TriggerMovingPlatforme>();
  MovingPlatforme& free = rig.AddPlatform("Free");
  MovingPlatforme& waiting = rig.AddPlatform("Waiting", &trigger);
  MovingPlatforme& hidden = rig.AddPlatform("Hidden");
  hidden.gameObject().SetActive(false);
  // The enemies stand outside the Game tree while the platforms are inside it, and both kinds are
  // collected.
  auto& enemy = rig.engine.scene().CreateGameObject("Enemy").AddComponent<EnemyIA>();
  auto& waitingEnemy = rig.engine.scene().CreateGameObject("WaitingEnemy").AddComponent<EnemyIA>();
  waitingEnemy.triggerActive = &trigger;
  rig.Frames(1);

  rig.Start();
  EXPECT_TRUE(rig.controller->Started());
  EXPECT_TRUE(rig.controller->isInit);
  // The waiting platform counts along with the free one; the hidden one does not, as its object is
  // inactive. Waiting obstacles also receive the controller reference, although they are not
  // started.
  EXPECT_EQ(rig.controller->listMovingPlatform.size(), 2u);
  EXPECT_EQ(rig.controller->listIA.size(), 2u);
  EXPECT_TRUE(free.Started());
  EXPECT_FALSE(waiting.Started());
  EXPECT_FALSE(hidden.Started());
  EXPECT_TRUE(enemy.Started());
  EXPECT_FALSE(waitingEnemy.Started());
  EXPECT_EQ(free._obstacleController.Get(), rig.controller);
  EXPECT_EQ(waiting._obstacleController.Get(), rig.controller);
  EXPECT_EQ(waitingEnemy._obstacleController.Get(), rig.controller);
  EXPECT_FALSE(hidden._obstacleController.IsSet());

  rig.core->onGameWon.Invoke();
  EXPECT_FALSE(free.Started());
  EXPECT_FALSE(enemy.Started());
  // The end clears this flag as well as stopping the obstacles, so the next start can initialise
  // again.
  EXPECT_FALSE(rig.controller->isInit);
}

TEST(ObstacleControllerRun, WarmupStartsTheNewLevelsObstaclesNextFrameOnlyWhenTheyMoveOnTheMenu) {
  for (const bool onMenu : {false, true}) {
    SCOPED_TRACE(onMenu ? "moving on the menu" : "still on the menu");
    ControllerRig rig;
    rig.def.obstacleMoveOnMenu = onMenu;
    rig.core->onWarmup.Invoke();
    // The event merely marks that initialisation is due. Collecting obstacles at once would miss
    // the platforms added below, so it waits for the next frame.
    EXPECT_EQ(rig.controller->canInit, onMenu);
    // The level is built after the warm-up event.
    MovingPlatforme& platform = rig.AddPlatform("Platform");
    engine::GameObject& triggerObject = rig.engine.scene().CreateGameObject("Trigger");
    MovingPlatforme& waiting = rig.AddPlatform("Waiting", &triggerObject.AddComponent<TriggerMovingPlatforme>());
    rig.Frames(1);
    EXPECT_EQ(platform.Started(), onMenu);
    // Obstacles can move while the controller itself is not started, so touches on the menu still
    // do not slow them.
    EXPECT_FALSE(rig.controller->Started());
    rig.Frames(30);
    EXPECT_FALSE(waiting.Started()) << "a trigger that never fires keeps its platform still";
    rig.Start();
    EXPECT_TRUE(platform.Started());
    EXPECT_FALSE(waiting.Started());
  }
}

TEST(ObstacleControllerRun, TouchesReachTheControllerThroughTheRunsStartedState) {
  ControllerRig rig;
  rig.def.player.ratioInputDownObstacle = 0.3f;
  // From here touches take the real route: InputController asks the core for the listener of its
  // current state, so no controller method is called by the test.
  rig.engine.scene().CreateGameObject("Input").AddComponent<InputController>().core = rig.core;
  rig.core->Go();
  rig.engine.Step(kFrame);
  Input::PushTouch(TouchPhase::Began, 100, kFingerY);
  rig.engine.Step(kFrame);
  rig.engine.Step(kFrame);  // a finger held still sends its move every frame
  EXPECT_FLOAT_EQ(TimeRatio::currentRatio(), 0.3f);
  Input::PushTouch(TouchPhase::Ended, 100, kFingerY);
  rig.engine.Step(kFrame);
  EXPECT_TRUE(TimeRatio::isNormalRatio());
}

TEST(ObstacleControllerRun, AFingerPutDownWhileTheRunTakesNoTouchesSlowsTimeOnceItDoes) {
  // Between sections the run offers no input listener. A finger put down then, after an
  // earlier hold was released, slows the obstacles as soon as the run takes touches again.
  ControllerRig rig;
  rig.def.EnergyTime = true;
  rig.def.speedDecrease = 0.5f;
  rig.def.speedIncrease = 0.25f;
  rig.def.player.ratioInputDownObstacle = 0.3f;
  GameStateType between;  // takes no touches, as a section's end and the transition
  rig.engine.scene().CreateGameObject("Input").AddComponent<InputController>().core = rig.core;
  rig.core->Go();
  rig.engine.Step(kFrame);
  Input::PushTouch(TouchPhase::Began, 100, kFingerY);
  rig.engine.Step(kFrame);
  rig.engine.Step(kFrame);
  Input::PushTouch(TouchPhase::Ended, 100, kFingerY);
  rig.engine.Step(kFrame);
  ASSERT_TRUE(rig.controller->canChargeEnergy) << "the release lets the reserve recharge";

  rig.core->GameStateMachine.SetState(&between);
  Input::PushTouch(TouchPhase::Began, 200, kFingerY);
  // The controller never hears of this touch-down, because the state in force has no listener when
  // the touch begins.
  for (int i = 0; i < 20; ++i) rig.engine.Step(kFrame);
  EXPECT_TRUE(TimeRatio::isNormalRatio());
  // Also takes the state machine off the local state object, which is declared after the rig and
  // so destroyed before it.
  rig.core->GameStateMachine.SetState(rig.core->GS_STARTED);
  rig.engine.Step(kFrame);
  EXPECT_FLOAT_EQ(TimeRatio::currentRatio(), 0.3f) << "in the first frame the run takes touches";
  rig.engine.Step(kFrame);
  EXPECT_FLOAT_EQ(TimeRatio::currentRatio(), 0.3f);
  // The late hold counts as a full one: recharging stops although its touch-down was missed.
  EXPECT_FALSE(rig.controller->canChargeEnergy);
}

TEST(ObstacleControllerRun, AFingerHeldWhileTheReserveRanOutMustStillLiftAcrossASectionEnd) {
  ControllerRig rig;
  rig.def.EnergyTime = true;
  rig.def.speedDecrease = 3;  // empty in 20 frames
  rig.def.player.ratioInputDownObstacle = 0.3f;
  rig.def.player.speedRecoveryTimeNorm = 6;
  GameStateType between;
  rig.engine.scene().CreateGameObject("Input").AddComponent<InputController>().core = rig.core;
  rig.core->Go();
  rig.engine.Step(kFrame);
  Input::PushTouch(TouchPhase::Began, 100, kFingerY);
  // Draining takes 20 frames at 0.05 a frame; the cap of 40 ends the loop if the reserve never
  // empties, and the assertion below then reports it.
  for (int i = 0; i < 40 && !rig.controller->recoveryTimeProgressive; ++i) rig.engine.Step(kFrame);
  ASSERT_TRUE(rig.controller->recoveryTimeProgressive) << "the reserve ran out under the finger";

  rig.core->GameStateMachine.SetState(&between);
  for (int i = 0; i < 20; ++i) rig.engine.Step(kFrame);
  rig.core->GameStateMachine.SetState(rig.core->GS_STARTED);
  // The finger has been down throughout. The climb from 0.3 needs seven frames at 0.1 each, well
  // within the 50 run since the section ended, so a lower ratio here would mean time was slowed
  // again.
  for (int i = 0; i < 30; ++i) rig.engine.Step(kFrame);
  EXPECT_TRUE(TimeRatio::isNormalRatio()) << "the same finger does not slow time again";
}

TEST(ObstacleControllerTouch, ATapsHoldKeepsSlowingWithNoFingerUntilTheReserveRunsOutOrTheRunEnds) {
  // Tap mode is program-wide, so a scoped object switches it back however the test leaves. It is
  // declared outside the loop and covers both rigs.
  struct TapMode {
    TapMode() { Accessibility::SetTapToSlow(true); }
    ~TapMode() { Accessibility::SetTapToSlow(false); }
  } tapMode;
  for (const bool runOut : {true, false}) {
    ControllerRig rig;
    rig.def.EnergyTime = true;
    rig.def.speedDecrease = 0.5f;
    rig.def.player.ratioInputDownObstacle = 0.2f;
    rig.Start();
    // The input's virtual finger: a down and moves, with no touch on the screen.
    Accessibility::SetTapHold(true);
    // Calls the controller directly rather than through Down, which would push a real touch.
    // Without the tap hold, a hold with no finger on the screen would end at once.
    rig.controller->InputDown(rig.finger);
    rig.fingerDown = true;
    rig.Frames(30);
    EXPECT_FLOAT_EQ(TimeRatio::currentRatio(), 0.2f) << "no finger on the screen, on purpose";
    EXPECT_TRUE(Accessibility::TapHoldActive());
    if (runOut) {
      // The 30 frames above used a quarter of the reserve, so about 90 more empty it, well below
      // the cap.
      rig.FramesUntil([&] { return rig.controller->recoveryTimeProgressive; }, 400);
      EXPECT_FALSE(Accessibility::TapHoldActive()) << "an empty reserve lifts the hold, as it asks a finger to lift";
    } else {
      rig.core->onGameOver.Invoke();
      EXPECT_FALSE(Accessibility::TapHoldActive()) << "the run's end lifts it";
    }
  }
}
