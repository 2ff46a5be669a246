// On/off switches: a click flips the value, the checkmark follows it.
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
  if (value == isOn) return;
  // The value and looks change before the event goes out, so listeners already find the toggle in
  // its new state.
  SetIsOnWithoutNotify(value);
  onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn = value;
  UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEventData& /*data*/) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn);
}

void Toggle::OnEnabled() { UpdateGraphic(); }

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.Get(); g && g != this) g->SetEnabled(isOn);
  // A reference to the toggle's own object is skipped, since deactivating that would switch off
  // the toggle itself.
  if (GameObject* on = onLook.Get(); on && on != &gameObject()) on->SetActive(isOn);
  if (GameObject* off = offLook.Get(); off && off != &gameObject()) off->SetActive(!isOn);
}

}  // namespace engine
