// Button: a graphic that raises onClick when clicked (pressed and released on it). A button
// also keeps touches meant for it away from the game (see the toolkit's input blocking).
#pragma once

#include "engine/events/EditorEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  EditorEvent<> onClick;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("onClick", onClick);
  }

  /// A completed click on the button: raises onClick when the button is interactable, enabled
  /// and on an active object; otherwise does nothing.
  void Press();
  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
