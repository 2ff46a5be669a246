// UIMenuBase: a screen or popup of the interface that can be shown and hidden, through the
// "Show" and "Hide" triggers of its animation state machine when it has them, and that
// registers with the UIMenusController above it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/ui/PointerEvents.h"

namespace TAMRIK::PellorToolkit::UI {

class UIMenusController;

class UIMenuBase : public engine::Component, public engine::IPressGate {
 public:
  /// Seconds of real time during which a menu that has just appeared takes no press, so that
  /// a tap meant for what was there before (the second tap of a double tap, a tap on a popup's
  /// close button as the next screen comes up under it) does not press what appeared: Android's
  /// double-tap window (0.3 s) and the frames the menu takes to appear.
  static constexpr float kSettleSeconds = 0.4f;

  /// Raised with the menu's object name.
  class UIMenuEvent : public engine::Signal<const std::string&> {};
  /// Raised with the menu's object name, then the interaction id.
  class UIMenuInteractionEvent : public engine::Signal<const std::string&, const std::string&> {};

  // Hooks for other code; not stored with the scene.
  UIMenuEvent onShow;
  UIMenuEvent onHide;
  UIMenuInteractionEvent onInteraction;

  template <class V>
  void Fields(V& v) {
    v("animator", animator);
    v("toEnableOnShow", toEnableOnShow);
    v("hideOnBack", hideOnBack);
  }

  /// Activates the menu (and toEnableOnShow), plays "Show" when the state machine has it,
  /// raises onShow and goes on top of the manager's popup stack (again, if already there).
  virtual void Show();
  /// Raises onHide, leaves the popup stack entirely, and plays "Hide" when the state machine
  /// has it (the clip ends with DisableNow; meanwhile its CanvasGroup, if any, lets touches
  /// through) or else deactivates the menu at once.
  virtual void Hide();
  /// The back key reached this menu: hides it and answers true when hideOnBack is set.
  virtual bool OnBack();
  /// False for kSettleSeconds of real time after the menu appeared (a Show while it was off).
  bool AcceptsPresses() const override;

  /// Deactivates the menu's object at once: the end point of a hide animation.
  void DisableNow();

  /// Set by the manager that registers the menu.
  void SetMenuController(UIMenusController* controller);
  UIMenusController* MenuController() const;

 protected:
  /// Resets the trigger id when the state machine has a parameter of that name.
  void ResetTrigger(std::string_view id);
  /// The name hash of the state machine's parameter called name; nothing without an animator,
  /// when the animator's own object is switched off (its parents do not count), or when no
  /// parameter has that name.
  std::optional<int> GetAnimParameter(std::string_view name) const;
  void OnInteraction(const std::string& interactionId);
  /// Starts the settle moment again: for a menu whose controls change in place while it is
  /// shown (a panel that appears where the finger may already be on its way to another).
  void SettleAgain();

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> toEnableOnShow;
  bool hideOnBack = false;
  engine::Ref<UIMenusController> menuController;

 private:
  // Real time of the last appearance; long ago for a menu that was never shown.
  float appearedAt_ = -1e9f;
};

}  // namespace TAMRIK::PellorToolkit::UI
