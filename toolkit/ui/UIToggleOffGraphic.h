// UIToggleOffGraphic: shows a picture while the on/off switch of its object is off, and hides
// it while the switch is on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace TAMRIK::PellorToolkit {

/// Goes on an object that carries the Toggle (taken from there when not set in the scene).
class UIToggleOffGraphic : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("offGraphic", offGraphic_);
    v("toggle", toggle_);
  }

 protected:
  void OnCreated() override;

 private:
  void Apply(bool isOn);

  engine::Ref<engine::Graphic> offGraphic_;
  engine::Ref<engine::Toggle> toggle_;
};

}  // namespace TAMRIK::PellorToolkit
