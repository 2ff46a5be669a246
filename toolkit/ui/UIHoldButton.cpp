// The long press of UIHoldButton: one onHold per press, on the game clock.
#include "toolkit/ui/UIHoldButton.h"

#include "engine/core/Time.h"

namespace TAMRIK::PellorToolkit::UI {

void UIHoldButton::OnPointerDown(const engine::PointerEventData& /*data*/) { holdTime_ = engine::Time::time(); }

void UIHoldButton::OnPointerUp(const engine::PointerEventData& /*data*/) { holdTime_ = -1; }

void UIHoldButton::OnFrame() {
  if (holdTime_ >= 0 && engine::Time::time() - holdTime_ > holdDuration) {
    holdTime_ = -1;
    onHold.Invoke();
  }
}

}  // namespace TAMRIK::PellorToolkit::UI
