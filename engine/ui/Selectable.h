// Selectable: the base of interactive widgets (buttons, switches, text fields): whether it
// reacts, and the colour tint of its target graphic for normal, pressed and disabled.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public Graphic, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  /// A selectable that is not interactable ignores presses and shows disabledColor.
  bool interactable = true;
  /// The graphic tinted by the transition; this one when unset.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
  }

  /// Interactable here and allowed by every canvas group above, on an active object.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  /// The selectable that has the keyboard focus (a text field being edited), or null.
  static Selectable* current();
  /// Gives the keyboard focus to s (null: to nothing); the previous one is told first.
  static void Select(Selectable* s);

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;
  void Populate(UiDrawList& out, const UiDrawContext& context) override;

 protected:
  /// Called on select and deselect.
  virtual void OnSelected() {}
  virtual void OnDeselected() {}
  void OnDisabled() override;
  void OnDestroyed() override;
  /// Sets the transition tint on the target graphic from the current state.
  void ApplyTransition();

  bool pressed_ = false;
};

}  // namespace engine
