// The state type of a run: a state of the toolkit's state machine that may offer the
// receiver of the player's touches.
#pragma once

#include <functional>

#include "game/core/def/IInputsListener.h"
#include "toolkit/fsm/StateBase.h"

class GameStateType : public TAMRIK::PellorToolkit::FSM::StateBase<GameStateType> {
 public:
  /// Returns the state's input listener; empty for states that take no touches.
  std::function<IInputsListener*()> getInputsListenerFunc;
};
