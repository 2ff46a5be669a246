// Tests of the generic state machine: the order of actions on a switch, durations on scaled
// game time, timed transitions, and switches made from inside actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "toolkit/fsm/FiniteStateMachine.h"
#include "toolkit/fsm/StateBase.h"

namespace {

using TAMRIK::PellorToolkit::FSM::FiniteStateMachine;
using TAMRIK::PellorToolkit::FSM::StateBase;

// Drives the machine through three states whose actions write to one journal, so each test can
// compare the exact order of calls. The game clock is set by hand through the static engine::Time,
// and durations are differences between two such settings, with no real waiting. A test may swap
// one of the recorded actions for its own, to switch states or read the duration from inside the
// machine's call.
struct TestState : StateBase<TestState> {};

// Three states whose actions write "enter X", "update X" and "leave X" to a shared journal.
class FsmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Record(a, "A");
    Record(b, "B");
    Record(c, "C");
  }

  void Record(TestState& state, const std::string& name) {
    // The name is captured by value because the parameter is a reference that may be gone once
    // Record returns.
    state.startAction = [this, name] { journal.push_back("enter " + name); };
    state.updateAction = [this, name] { journal.push_back("update " + name); };
    state.leaveAction = [this, name] { journal.push_back("leave " + name); };
  }
  // The clock is shared by the whole process and the fixture does not reset it, so a test that
  // reads a duration sets the time itself first.
  static void At(double seconds) { engine::Time::Mutable().time = seconds; }

  FiniteStateMachine<TestState> fsm;
  TestState a, b, c;
  std::vector<std::string> journal;
};

TEST_F(FsmTest, FirstSwitchEntersWithoutLeavingAndLaterSwitchesLeaveFirst) {
  EXPECT_EQ(fsm.CurrentState(), nullptr);
  fsm.SetState(&a);
  fsm.SetState(&b);
  EXPECT_EQ(fsm.CurrentState(), &b);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter A", "leave A", "enter B"}));
}

TEST_F(FsmTest, SwitchToNoneChangesNothing) {
  At(1);
  fsm.SetState(&a);
  At(3);
  // Drops "enter A", so that anything found later comes from the switch to none.
  journal.clear();
  fsm.SetState(nullptr);
  EXPECT_EQ(fsm.CurrentState(), &a);
  EXPECT_TRUE(journal.empty());
  // 3 - 1 = 2: the ignored call must not restart the duration either.
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 2.f);
}

TEST_F(FsmTest, SettingTheCurrentStateAgainLeavesReentersAndRestartsItsDuration) {
  At(1);
  fsm.SetState(&a);
  At(4);
  // If the start time of 1 were kept, the duration read at 4 would be 3, not 0.
  fsm.SetState(&a);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter A", "leave A", "enter A"}));
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 0.f);
}

TEST_F(FsmTest, DurationFollowsScaledGameTime) {
  At(2.5);
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 2.5f) << "before any state: time since the start of the game";
  fsm.SetState(&a);
  At(3.25);
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 0.75f);
}

TEST_F(FsmTest, StartActionReadsADurationOfZero) {
  // No duration here can be -1, so the test also fails if the start action never runs.
  float durationSeenOnEnter = -1;
  a.startAction = [&] { durationSeenOnEnter = fsm.GetCurrentStateDuration(); };
  At(5);
  // The start time has to be stored before the start action runs; otherwise the action would
  // measure from the earlier start.
  fsm.SetState(&a);
  EXPECT_FLOAT_EQ(durationSeenOnEnter, 0.f);
}

TEST_F(FsmTest, UpdateRunsOnlyTheCurrentStatesAction) {
  fsm.Update();
  EXPECT_TRUE(journal.empty()) << "no state yet: nothing runs";
  fsm.SetState(&a);
  fsm.Update();
  fsm.Update();
  EXPECT_EQ(journal, (std::vector<std::string>{"enter A", "update A", "update A"}));
}

TEST_F(FsmTest, StatesWithoutActionsAreFine) {
  TestState bare;
  fsm.SetState(&bare);
  fsm.Update();
  fsm.SetState(&a);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter A"}));
}

TEST_F(FsmTest, TimedTransitionFiresAtTheFirstUpdateReachingMaxDuration) {
  a.SetAutoTransition(&b, 2);
  EXPECT_EQ(a.NextState(), &b);
  EXPECT_FLOAT_EQ(a.MaxDuration(), 2.f);
  At(10);
  fsm.SetState(&a);
  // 11.9 - 10 is just under the limit of 2, while 12 - 10 meets it: reaching the limit is enough.
  // The update action runs before this check, hence a second "update A" ahead of "leave A".
  At(11.9);
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &a);
  At(12);
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &b);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter A", "update A", "update A", "leave A", "enter B"}));
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 0.f);
}

TEST_F(FsmTest, ZeroDurationLeavesOnTheFirstUpdateAfterOneFrameAction) {
  a.SetAutoTransition(&b, 0);
  fsm.SetState(&a);
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &b);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter A", "update A", "leave A", "enter B"}));
}

TEST_F(FsmTest, ClearingTheNextStateRemovesTheTimedTransition) {
  a.SetAutoTransition(&b, 0);
  // Had the first transition survived, its zero duration would fire at the first Update, as in the
  // test above.
  a.SetAutoTransition(nullptr, 0);
  fsm.SetState(&a);
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &a);
}

TEST_F(FsmTest, TimedCheckAppliesToTheStateTheFrameActionSwitchedTo) {
  a.SetAutoTransition(&b, 2);
  a.updateAction = [this] { fsm.SetState(&c); };
  fsm.SetState(&a);
  At(2);
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &c) << "A's transition to B must not fire once A is left";

  // With a zero-duration transition of its own, the new state moves on in the same Update.
  TestState d;
  // One Update does it all: A's action switches to C, then the timed check finds C's elapsed 0
  // equal to its limit 0 and enters D.
  c.SetAutoTransition(&d, 0);
  fsm.SetState(&a);
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &d);
}

TEST_F(FsmTest, StartActionThatSwitchesLeavesTheMachineInTheNestedState) {
  a.startAction = [this] {
    journal.push_back("enter A");
    At(7);  // lets the test tell whose start time is kept
    fsm.SetState(&b);
  };
  At(6);
  fsm.SetState(&a);
  EXPECT_EQ(fsm.CurrentState(), &b);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter A", "leave A", "enter B"}));
  // The outer switch must not store its own start time after the nested one: measured from A's 6,
  // the duration at 7 would be 1.
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 0.f) << "B's start time, not A's";
}

}  // namespace
