// The toolkit's generic state machine: holds the current state, remembers when it was
// entered (scaled game time), switches states and runs timed transitions at each Update().
#pragma once

#include <type_traits>

#include "engine/core/Time.h"
#include "toolkit/fsm/StateBase.h"

namespace TAMRIK::PellorToolkit::FSM {

/// Not a component: its owner calls Update() once per frame. Durations use
/// engine::Time::time(), so they stand still while the time scale is 0. Main thread only.
template <class StateType>
class FiniteStateMachine {
 public:
  /// The current state; null until the first SetState, and never null again after it.
  StateType* CurrentState() const { return currentState_; }

  /// Leaves the current state (its leave action), records the start time, makes state current
  /// and enters it (its start action). A null state is ignored. Setting the current state again
  /// leaves and re-enters it, restarting its duration. A start action may call SetState: the
  /// nested switch completes and the machine ends in the nested state.
  void SetState(StateType* state) {
    // Checked here rather than at class scope so an owner may declare the machine while the
    // state type is still incomplete.
    static_assert(std::is_base_of_v<StateBase<StateType>, StateType>,
                  "StateType must derive from StateBase<StateType>");
    if (!state) return;
    if (currentState_) currentState_->Leave();
    currentStateStartTime_ = engine::Time::time();
    currentState_ = state;
    currentState_->Enter();
  }

  /// Runs the current state's every-frame action, then the timed transition of whatever state
  /// is current afterwards (the action may have switched states).
  void Update() {
    if (!currentState_) return;
    currentState_->Update();
    StateType* next = currentState_->NextState();
    if (!next) return;
    if (GetCurrentStateDuration() >= currentState_->MaxDuration()) SetState(next);
  }

  /// Scaled seconds since the current state was entered; before the first SetState, since the
  /// start of the game.
  float GetCurrentStateDuration() const { return engine::Time::time() - currentStateStartTime_; }

 private:
  StateType* currentState_ = nullptr;
  float currentStateStartTime_ = 0;
};

}  // namespace TAMRIK::PellorToolkit::FSM
