// Button: a graphic that raises onClick when pressed. A button also keeps touches meant for it
// away from the game (see the toolkit's input blocking).
#pragma once

#include "engine/events/EditorEvent.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button : public Graphic {
 public:
  /// A button that is not interactable ignores presses.
  bool interactable = true;
  EditorEvent<> onClick;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("interactable", interactable);
    v("onClick", onClick);
  }

  /// A completed click on the button: raises onClick when the button is interactable, enabled
  /// and on an active object; otherwise does nothing.
  void Press();
};

}  // namespace engine
