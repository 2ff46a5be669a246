// The first touch turned into listener calls, once per frame, with touches that begin on the
// user interface's buttons and blockers left out.
#include "game/core/run/InputController.h"

#include <cmath>

#include "engine/math/Vec3.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "game/core/def/Accessibility.h"
#include "game/core/def/IInputsListener.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/GamePause.h"
#include "toolkit/ui/UIUtils.h"

using engine::Input;
using engine::TouchPhase;

namespace {
// A touch that moves less than this share of the screen height is a tap, not a drag.
constexpr float kTapSlop = 0.02f;
}  // namespace

void InputController::OnFrame() {
  // An ad show or the pause covers the screen: touches during it, and the rest of one it
  // interrupted, are not the game's. A finger cut off by it is lifted, so no slow-down stays on.
  if (GamePause::IsHeld()) {
    if ((downValid || tapHeld_) && core)
      if (IInputsListener* l = core->GetCurrentInputsListener()) l->InputUp();
    downValid = false;
    tapHeld_ = false;
    Accessibility::SetTapHold(false);
    downListener_ = nullptr;
    return;
  }
  const bool touching = Input::touchCount() > 0;
  const engine::Touch touch = touching ? Input::GetTouch(0) : engine::Touch{};
  const engine::Vec2 pos = touching ? touch.position : engine::Vec2::Zero();
  const engine::Vec3 screenPos{pos.x, pos.y, 0};
  // The listener is asked for at every call: the run's state may change during a touch.
  auto listener = [this]() -> IInputsListener* { return core ? core->GetCurrentInputsListener() : nullptr; };
  if (Accessibility::TapToSlowOn() || tapHeld_) return TapFrame(touching, touch);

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

void InputController::EndTapHold() {
  tapHeld_ = false;
  Accessibility::SetTapHold(false);
  downListener_ = nullptr;
  if (IInputsListener* l = core ? core->GetCurrentInputsListener() : nullptr) l->InputUp();
}

void InputController::TapFrame(bool touching, const engine::Touch& touch) {
  // The obstacle controller ended the hold (an empty reserve, the run's end), or the mode was
  // switched off: the virtual finger is lifted.
  if (tapHeld_ && (!Accessibility::TapHoldActive() || !Accessibility::TapToSlowOn())) {
    EndTapHold();
    starterTouch_ = false;
  }
  const engine::Vec2 pos = touching ? touch.position : engine::Vec2::Zero();
  if (touching && touch.phase == TouchPhase::Began && TAMRIK::PellorToolkit::UIUtils::IsInputBlocked(pos)) {
    // A press on the interface neither starts nor ends a hold; one that is on goes on.
    downValid = false;
  } else if (touching && touch.phase == TouchPhase::Began) {
    downValid = true;
    if (!tapHeld_) {
      // The first tap: the hold starts at its down, as a finger put down would.
      tapHeld_ = true;
      starterTouch_ = true;
      heldPos_ = pos;
      Accessibility::SetTapHold(true);
      downListener_ = nullptr;
      if (IInputsListener* l = core ? core->GetCurrentInputsListener() : nullptr) {
        l->InputDown(engine::Vec3{pos.x, pos.y, 0});
        downListener_ = l;
      }
      return;
    }
    starterTouch_ = false;
    dragged_ = false;
    touchStart_ = pos;
    dragAnchor_ = heldPos_;
  } else if (touching && downValid) {
    if (starterTouch_) {
      heldPos_ = pos;
    } else if (tapHeld_) {
      const float slop = kTapSlop * static_cast<float>(engine::Screen::height());
      const engine::Vec2 moved = pos - touchStart_;
      if (std::fabs(moved.x) > slop || std::fabs(moved.y) > slop) dragged_ = true;
      if (dragged_) heldPos_ = dragAnchor_ + moved;
    }
    if (touch.phase == TouchPhase::Ended) {
      downValid = false;
      // A later touch released without dragging is the tap that ends the hold.
      if (!starterTouch_ && !dragged_ && tapHeld_) return EndTapHold();
      starterTouch_ = false;
    }
  }
  if (!tapHeld_) return;
  IInputsListener* l = core ? core->GetCurrentInputsListener() : nullptr;
  if (!l) return;
  const engine::Vec3 held{heldPos_.x, heldPos_.y, 0};
  // As with a held finger: a listener offered during the hold gets a down before its moves.
  if (l != downListener_) {
    l->InputDown(held);
    downListener_ = l;
  }
  l->InputMove(held);
}
