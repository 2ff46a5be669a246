// A state of the toolkit's generic state machine: three optional actions (enter, every frame,
// leave) and an optional timed transition to a next state.
#pragma once

#include <functional>

namespace TAMRIK::PellorToolkit::FSM {

/// T is the concrete state type deriving from StateBase<T>. States are owned by the machine's
/// owner; the machine and NextState only point at them.
template <class T>
class StateBase {
 public:
  /// Run when the state is entered; may be empty.
  std::function<void()> startAction;
  /// Run at every FiniteStateMachine::Update() while this state is current; may be empty.
  std::function<void()> updateAction;
  /// Run when the state is left; may be empty.
  std::function<void()> leaveAction;

  /// Seconds after which the timed transition fires; 0 until set.
  float MaxDuration() const { return maxDuration_; }
  /// Target of the timed transition; null (no timed transition) until set.
  T* NextState() const { return nextState_; }

  /// Leave for nextState once the state has been current for duration seconds of scaled game
  /// time, checked at each Update() after the every-frame action. A duration of 0 leaves on the
  /// first Update(); a null nextState removes the timed transition.
  void SetAutoTransition(T* nextState, float duration) {
    maxDuration_ = duration;
    nextState_ = nextState;
  }

  void Enter() {
    if (startAction) startAction();
  }
  void Update() {
    if (updateAction) updateAction();
  }
  void Leave() {
    if (leaveAction) leaveAction();
  }

 private:
  float maxDuration_ = 0;
  T* nextState_ = nullptr;
};

}  // namespace TAMRIK::PellorToolkit::FSM
