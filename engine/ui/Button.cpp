// Button presses: a click raises the button's event unless the button is switched off or
// hidden.
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
  if (!interactable || !IsActiveAndEnabled()) return;
  onClick.Invoke();
}

}  // namespace engine
