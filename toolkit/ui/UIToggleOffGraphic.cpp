// Following the switch's value with the off picture.
#include "toolkit/ui/UIToggleOffGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace TAMRIK::PellorToolkit {

void UIToggleOffGraphic::OnCreated() {
  // A toggle set in the scene wins over the one on this object.
  if (!toggle_) toggle_ = GetComponent<engine::Toggle>();
  engine::Toggle* toggle = toggle_.Get();
  if (!toggle) {
    engine::Log::Warning("UIToggleOffGraphic needs a Toggle on its object", this);
    return;
  }
  toggle->onValueChanged.AddListener(*this, [this](bool isOn) { Apply(isOn); });
  // The listener only hears later changes, so the starting value is applied here. With isOn true,
  // the off picture is deactivated straight away.
  Apply(toggle->isOn);
}

void UIToggleOffGraphic::Apply(bool isOn) {
  if (engine::Graphic* off = offGraphic_.Get()) off->gameObject().SetActive(!isOn);
}

}  // namespace TAMRIK::PellorToolkit
