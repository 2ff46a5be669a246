// Button clicks: a click raises the button's event unless the button is switched off, hidden
// or under a group that is not interactable.
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& /*data*/) { Press(); }

}  // namespace engine
