// UIInputBlocker: marks a user-interface element that keeps touches away from the game, so a
// touch that lands on it never reaches the gameplay input.
#pragma once

#include "engine/core/Component.h"

namespace TAMRIK::PellorToolkit {

/// Put it on an object that also carries a hit-testable graphic; it has no fields.
class UIInputBlocker : public engine::Component {};

}  // namespace TAMRIK::PellorToolkit
