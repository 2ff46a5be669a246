// The first touch turned into listener calls, once per frame, with touches that begin on the
// user interface's buttons and blockers left out.
#include "game/core/run/InputController.h"

#include "engine/math/Vec3.h"
#include "engine/platform/Input.h"
#include "game/core/def/IInputsListener.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/GamePause.h"
#include "toolkit/ui/UIUtils.h"

using engine::Input;
using engine::TouchPhase;

void InputController::OnFrame() {
  // An ad show or the pause covers the screen: touches during it, and the rest of one it
  // interrupted, are not the game's. A finger cut off by it is lifted, so no slow-down stays on.
  if (GamePause::IsHeld()) {
    if (downValid && core)
      if (IInputsListener* l = core->GetCurrentInputsListener()) l->InputUp();
    downValid = false;
    downListener_ = nullptr;
    return;
  }
  const bool touching = Input::touchCount() > 0;
  const engine::Touch touch = touching ? Input::GetTouch(0) : engine::Touch{};
  const engine::Vec2 pos = touching ? touch.position : engine::Vec2::Zero();
  const engine::Vec3 screenPos{pos.x, pos.y, 0};
  // The listener is asked for at every call: the run's state may change during a touch.
  auto listener = [this]() -> IInputsListener* { return core ? core->GetCurrentInputsListener() : nullptr; };

  if (touching && touch.phase == TouchPhase::Began) {
    downListener_ = nullptr;
    if (!TAMRIK::PellorToolkit::UIUtils::IsInputBlocked(pos)) {
      if (IInputsListener* l = listener()) {
        l->InputDown(screenPos);
        downListener_ = l;
      }
      downValid = true;
      return;
    }
    // A new touch on a blocking element ends whatever a cancelled touch left forwarding, so
    // that this touch's moves and release stay away from the game too.
    downValid = false;
    return;
  }
  if (!downValid || !touching) return;
  if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
    IInputsListener* l = listener();
    if (!l) return;
    // A finger put down while no listener was offered (a section's end, the warm-up) is a
    // fresh hold for the listener that comes: it gets the down, where the finger is now, before
    // the first move. A listener that already had this touch's down keeps its own rules.
    if (l != downListener_) {
      l->InputDown(screenPos);
      downListener_ = l;
    }
    l->InputMove(screenPos);
  } else if (touch.phase == TouchPhase::Ended) {
    downValid = false;
    downListener_ = nullptr;
    if (IInputsListener* l = listener()) l->InputUp();
  }
}
