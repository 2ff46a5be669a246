// Interactive widgets: the press state, the colour transition and the keyboard focus.
#include "engine/ui/Selectable.h"

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {
// The keyboard focus of the current engine context.
struct Focus {
  Selectable* selectable = nullptr;
};
Selectable*& Focused() { return EngineContext::Current().Get<Focus>().selectable; }
}  // namespace

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::EffectOn(transform()).interactable;
}

Selectable* Selectable::current() { return Focused(); }

void Selectable::Select(Selectable* s) {
  if (s == Focused()) return;
  Selectable* previous = Focused();
  // The focus moves before either callback runs, so current() already returns s inside
  // OnDeselected.
  Focused() = s;
  if (previous) previous->OnDeselected();
  if (s) s->OnSelected();
}

void Selectable::OnPointerDown(const PointerEventData& /*data*/) {
  if (!IsInteractable()) return;
  pressed_ = true;
}

// Clears the state without asking IsInteractable, so a widget made non-interactable during a press
// is still released.
void Selectable::OnPointerUp(const PointerEventData& /*data*/) { pressed_ = false; }

void Selectable::OnPointerClick(const PointerEventData& /*data*/) {}

void Selectable::ApplyTransition() {
  Graphic* target = targetGraphic.Get();
  if (!target) target = this;
  // Unlike IsInteractable, this leaves out the active and enabled state. The disabled colour wins
  // over the pressed one, even while pressed_ is set.
  const bool canInteract = interactable && CanvasGroup::EffectOn(transform()).interactable;
  target->transitionTint = !canInteract ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::Populate(UiDrawList& /*out*/, const UiDrawContext& /*context*/) { ApplyTransition(); }

void Selectable::OnDisabled() {
  pressed_ = false;
  // Goes through Select so that OnDeselected runs.
  if (Focused() == this) Select(nullptr);
}

void Selectable::OnDestroyed() {
  // The focus is a raw pointer that would dangle once this object is gone. It is cleared directly,
  // without calling OnDeselected.
  if (Focused() == this) Focused() = nullptr;
}

}  // namespace engine
