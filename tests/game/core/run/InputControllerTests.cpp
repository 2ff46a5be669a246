// The touch input: the first touch turned into down, move and up calls to the listener the
// run's current state offers, with touches that begin on buttons kept from the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/def/Accessibility.h"
#include "game/core/def/GameStateType.h"
#include "game/core/def/IInputsListener.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/InputController.h"
#include "game/sdk/AdShowPause.h"
#include "toolkit/ui/UIInputBlocker.h"

using engine::GameObject;
using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

namespace {

using Calls = std::vector<std::string>;

std::string At(const char* what, engine::Vec3 p) {
  return std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) +
         (p.z == 0 ? "" : " z!");
}

class RecordingListener : public IInputsListener {
 public:
  Calls calls;
  void InputDown(engine::Vec3 p) override { calls.push_back(At("Down", p)); }
  void InputMove(engine::Vec3 p) override { calls.push_back(At("Move", p)); }
  void InputUp() override { calls.push_back("Up"); }
  void InputCancel() override { calls.push_back("Cancel"); }
};

// A run controller whose current state is either one that offers the recording listener or
// one that offers none; a 100 x 100 button in the screen's bottom left corner and an
// input-blocking panel of the same size at (300, 700).
class TouchInput : public ::testing::Test {
 protected:
  TouchInput() {
    engine::Screen::SetSize(400, 800);
    engine.AddSystem(std::make_unique<engine::InputSystem>());
    core = &engine.scene().CreateGameObject("core").AddComponent<CoreController>();
    listening.getInputsListenerFunc = [this]() -> IInputsListener* { return &listener; };
    core->GameStateMachine.SetState(&listening);
    input = &engine.scene().CreateGameObject("input").AddComponent<InputController>();
    input->core = core;

    GameObject& canvas = engine.scene().CreateGameObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    Panel<engine::Button>(canvas, {-150, -350});
    Panel<engine::Graphic>(canvas, {150, 350}).AddComponent<TAMRIK::PellorToolkit::UIInputBlocker>();
  }

  template <class G>
  GameObject& Panel(GameObject& canvas, Vec2 offset) {
    GameObject& go = engine.scene().CreateGameObject("panel", &canvas.transform());
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = offset;
    rect.sizeDelta = {100, 100};
    go.AddComponent<G>();
    return go;
  }

  void Down(float x, float y, int finger = 0) { Input::PushTouch(TouchPhase::Began, x, y, finger); }
  void Move(float x, float y, int finger = 0) { Input::PushTouch(TouchPhase::Moved, x, y, finger); }
  void Up(float x, float y, int finger = 0) { Input::PushTouch(TouchPhase::Ended, x, y, finger); }
  void Cancel(float x, float y, int finger = 0) { Input::PushTouch(TouchPhase::Canceled, x, y, finger); }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) engine.Step(1.0f / 60.0f);
  }
  Calls TakeCalls() { return std::exchange(listener.calls, {}); }

  // Declared before the engine: the run controller still holds the states at teardown.
  RecordingListener listener;
  GameStateType listening;
  GameStateType deaf;  // a state that takes no touches
  engine::Engine engine;
  CoreController* core = nullptr;
  InputController* input = nullptr;
};

}  // namespace

TEST_F(TouchInput, AHeldFingerIsForwardedAsDownThenAMoveEveryFrameThenUp) {
  Frame();
  Down(200, 400);
  Frame();
  Frame(2);  // held still: the unchanged position every frame
  Move(260, 390);
  Frame();
  Up(270, 390);
  Frame();
  Frame();  // nothing once the finger is gone
  EXPECT_EQ(TakeCalls(), (Calls{"Down 200,400", "Move 200,400", "Move 200,400", "Move 260,390", "Up"}));
  EXPECT_FALSE(input->DownValid());
}

TEST_F(TouchInput, ATouchThatBeginsOnABlockingElementIsNeverForwarded) {
  struct Case {
    const char* what;
    Vec2 start;
  };
  for (const Case& c : {Case{"button", {50, 50}}, Case{"input blocker", {350, 750}}}) {
    Down(c.start.x, c.start.y);
    Frame(2);
    Move(200, 400);  // on to free screen
    Frame(2);
    Up(200, 400);
    Frame();
    EXPECT_EQ(TakeCalls(), Calls{}) << c.what;
    EXPECT_FALSE(input->DownValid()) << c.what;
  }
}

TEST_F(TouchInput, ATouchThatBeganOnFreeScreenIsStillForwardedOverAButton) {
  Down(200, 400);
  Frame();
  Move(50, 50);
  Frame();
  Up(50, 50);
  Frame();
  EXPECT_EQ(TakeCalls(), (Calls{"Down 200,400", "Move 50,50", "Up"}));
}

TEST_F(TouchInput, AListenerOfferedDuringATouchGetsItsDownWhereTheFingerIsThenItsMoves) {
  // A down accepted while no listener is offered still arms the touch: the listener that
  // comes later in the same touch takes it as a fresh hold from where the finger is then.
  core->GameStateMachine.SetState(&deaf);
  Down(200, 400);
  Frame(2);
  EXPECT_EQ(TakeCalls(), Calls{});
  EXPECT_TRUE(input->DownValid());

  core->GameStateMachine.SetState(&listening);
  Move(210, 400);
  Frame();
  core->GameStateMachine.SetState(&deaf);
  Frame();  // the listener is gone again: this move goes nowhere
  core->GameStateMachine.SetState(&listening);
  Frame();  // back: it has had this touch's down already
  Up(210, 400);
  Frame();
  EXPECT_EQ(TakeCalls(), (Calls{"Down 210,400", "Move 210,400", "Move 210,400", "Up"}));
}

TEST_F(TouchInput, AListenerThatHadTheDownIsNotGivenAnotherWhenItComesBack) {
  Down(200, 400);
  Frame();
  core->GameStateMachine.SetState(&deaf);
  Frame(3);
  core->GameStateMachine.SetState(&listening);
  Move(230, 400);
  Frame();
  EXPECT_EQ(TakeCalls(), (Calls{"Down 200,400", "Move 230,400"}));
}

TEST_F(TouchInput, ACancelledTouchProducesNoCallAndTheNextTouchWorksAsUsual) {
  Down(200, 400);
  Frame();
  Cancel(200, 400);
  Frame(3);
  EXPECT_EQ(TakeCalls(), (Calls{"Down 200,400"}));
  EXPECT_TRUE(input->DownValid()) << "a cancellation is no release";

  Down(100, 300);
  Frame();
  Up(100, 300);
  Frame();
  EXPECT_EQ(TakeCalls(), (Calls{"Down 100,300", "Up"}));
  EXPECT_FALSE(input->DownValid());
}

TEST_F(TouchInput, ATouchOnAButtonAfterACancelledTouchStaysAwayFromTheGame) {
  Down(200, 400);
  Frame();
  Cancel(200, 400);
  Frame();
  TakeCalls();

  Down(50, 50);
  Frame();
  Move(200, 400);
  Frame();
  Up(200, 400);
  Frame();
  EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(TouchInput, OnlyTheFirstFingerCounts) {
  Down(200, 400, 0);
  Frame();
  Down(300, 500, 1);
  Move(320, 500, 1);
  Frame();
  Up(320, 500, 1);
  Frame();
  EXPECT_EQ(TakeCalls(), (Calls{"Down 200,400", "Move 200,400", "Move 200,400"}));

  // When the first finger lifts, the one still down becomes the first touch, but it did not
  // begin as the first touch and so is not forwarded.
  Down(300, 500, 1);
  Frame();
  Up(200, 400, 0);
  Frame();
  Move(330, 500, 1);
  Frame(2);
  Up(330, 500, 1);
  Frame();
  EXPECT_EQ(TakeCalls(), (Calls{"Move 200,400", "Up"}));
}

TEST_F(TouchInput, WithoutARunControllerTouchesGoNowhere) {
  input->core = nullptr;
  Down(200, 400);
  Frame();
  EXPECT_TRUE(input->DownValid());
  Up(200, 400);
  Frame();
  EXPECT_FALSE(input->DownValid());
  EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(TouchInput, TouchesDuringAnAdShowNeverReachTheGame) {
  Frame();
  AdShowPause::Begin();
  Down(200, 400);
  Frame();
  Move(210, 400);
  Frame();
  AdShowPause::End();
  Up(210, 400);  // the rest of a touch the show covered stays away too
  Frame();
  EXPECT_TRUE(TakeCalls().empty());
  Down(200, 400);
  Frame();
  EXPECT_EQ(TakeCalls(), (Calls{"Down 200,400"}));
}

namespace {

// Tap to slow on for one test, off again after it whatever happens.
class TapInput : public TouchInput {
 protected:
  TapInput() { Accessibility::SetTapToSlow(true); }
  ~TapInput() override { Accessibility::SetTapToSlow(false); }
  void Tap(float x, float y) {
    Down(x, y);
    Frame();
    Up(x, y);
    Frame();
  }
};

}  // namespace

TEST_F(TapInput, ATapStartsAHoldThatLastsWithNoFingerUntilTheNextTapEndsIt) {
  Tap(200, 400);
  Frame(2);  // no finger on the screen: the hold goes on at the tap's position
  EXPECT_TRUE(Accessibility::TapHoldActive());
  EXPECT_EQ(TakeCalls(), (Calls{"Down 200,400", "Move 200,400", "Move 200,400", "Move 200,400"}));
  Tap(100, 300);  // anywhere on free screen
  Frame(2);
  // The ending tap's down frame still holds; its release ends the hold.
  EXPECT_EQ(TakeCalls(), (Calls{"Move 200,400", "Up"}));
  EXPECT_FALSE(Accessibility::TapHoldActive());
  Tap(200, 400);  // and the next tap starts again
  EXPECT_EQ(TakeCalls(), (Calls{"Down 200,400", "Move 200,400"}));
}

TEST_F(TapInput, DraggingWhileHeldMovesTheHeldPositionOnAndDoesNotEndTheHold) {
  // The starting touch drags as a held finger would, and the hold stays where it left it.
  Down(200, 400);
  Frame();
  Move(240, 400);
  Frame();
  Up(240, 400);
  Frame();
  EXPECT_EQ(TakeCalls(), (Calls{"Down 200,400", "Move 240,400", "Move 240,400"}));
  // A later touch that moves past a tap's slop drags on from there, and its release keeps the hold.
  Down(100, 300);
  Frame();
  Move(60, 300);
  Frame();
  Up(60, 300);
  Frame();
  EXPECT_EQ(TakeCalls(), (Calls{"Move 240,400", "Move 200,400", "Move 200,400"}));
  EXPECT_TRUE(Accessibility::TapHoldActive());
  // A small wobble is still a tap.
  Down(100, 300);
  Frame();
  Move(105, 302);
  Frame();
  Up(105, 302);
  Frame();
  EXPECT_EQ(TakeCalls(), (Calls{"Move 200,400", "Move 200,400", "Up"}));
}

TEST_F(TapInput, AHoldEndedByTheGameIsLiftedAndATapOnAButtonNeitherStartsNorEndsOne) {
  Tap(200, 400);
  TakeCalls();
  // The obstacle controller ends the hold (an empty reserve): the virtual finger is lifted.
  Accessibility::SetTapHold(false);
  Frame();
  EXPECT_EQ(TakeCalls(), (Calls{"Up"}));
  Tap(50, 50);  // on the button
  EXPECT_EQ(TakeCalls(), Calls{});
  Tap(200, 400);
  Tap(50, 50);
  EXPECT_EQ(TakeCalls(), (Calls{"Down 200,400", "Move 200,400", "Move 200,400", "Move 200,400"}));
  EXPECT_TRUE(Accessibility::TapHoldActive());
}

TEST_F(TapInput, AHoldCarriesOverAStateWithoutListenerAsAHeldFingerDoes) {
  Tap(200, 400);
  core->GameStateMachine.SetState(&deaf);
  Frame(2);
  core->GameStateMachine.SetState(&listening);
  Frame();
  // The earlier listener is the same object: it keeps the hold's down, as with a held finger.
  EXPECT_EQ(TakeCalls(), (Calls{"Down 200,400", "Move 200,400", "Move 200,400"}));
}
