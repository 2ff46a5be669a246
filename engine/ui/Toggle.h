// Toggle: an on/off switch; a click flips it, its checkmark graphic shows when on, and its on
// and off looks (whole subtrees: a track, a knob, a word) show in their own state.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/EditorEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
 public:
  bool isOn = true;
  /// The checkmark: enabled while the switch is on.
  Ref<Graphic> graphic;
  /// Objects active exactly while the switch is on, and exactly while it is off.
  Ref<GameObject> onLook;
  Ref<GameObject> offLook;
  /// Raised with the new value whenever it changes (by a click or by SetIsOn).
  EditorEvent<bool> onValueChanged;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("isOn", isOn);
    v("graphic", graphic);
    v("onLook", onLook);
    v("offLook", offLook);
    v("onValueChanged", onValueChanged);
  }

  /// Sets the value; raises onValueChanged only when it changes.
  void SetIsOn(bool value);
  /// Sets the value without raising the event.
  void SetIsOnWithoutNotify(bool value);
  void OnPointerClick(const PointerEventData& data) override;

 protected:
  void OnEnabled() override;
  void UpdateGraphic();
};

}  // namespace engine
