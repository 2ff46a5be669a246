// UIHoldButton: an element that raises onHold once a press on it has lasted holdDuration
// seconds of game time; releasing earlier raises nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/EditorEvent.h"
#include "engine/ui/PointerEvents.h"

namespace TAMRIK::PellorToolkit::UI {

/// Needs a hit-testable graphic on its object to receive presses.
class UIHoldButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  float holdDuration = 0;
  engine::EditorEvent<> onHold;

  template <class V>
  void Fields(V& v) {
    v("holdDuration", holdDuration);
    v("onHold", onHold);
  }

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;
  /// Whether a press is under way that has not fired yet.
  bool IsHolding() const { return holdTime_ >= 0; }

 protected:
  void OnFrame() override;

 private:
  // Game time of the current press; -1 when none.
  float holdTime_ = -1;
};

}  // namespace TAMRIK::PellorToolkit::UI
