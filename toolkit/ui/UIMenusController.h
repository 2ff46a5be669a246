// UIMenusController: the manager of every menu below it: it registers them at creation, shows
// the default one, keeps the stack of menus shown and hands the back key to the topmost one
// that closes on it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/ui/UIMenuBase.h"

namespace TAMRIK::PellorToolkit::UI {

class UIMenusController : public engine::Component {
 public:
  /// Shown at creation; every other menu is hidden then.
  engine::Ref<UIMenuBase> defaultMenu;

  template <class V>
  void Fields(V& v) {
    v("defaultMenu", defaultMenu);
  }

  /// Every menu on this object and below it, inactive ones included, in hierarchy order.
  const std::vector<engine::Ref<UIMenuBase>>& AllSubMenus() const { return allSubMenus_; }
  /// The menus shown, in the order they were shown; the last is the top.
  const std::vector<engine::Ref<UIMenuBase>>& PopupStack() const { return popupStack_; }

  /// Hide() on every menu, in registration order, shown or not.
  void HideAll();
  void HideAllExcept(UIMenuBase* except);
  /// Appends popup, even when it is already on the stack.
  void PushPopup(UIMenuBase* popup);
  /// Removes every entry of popup.
  void PopPopup(UIMenuBase* popup);
  /// A hook for debugging overlays; does nothing here.
  void ShowDebug(bool state);

 protected:
  virtual void InitSubMenu(UIMenuBase& menu);
  void OnCreated() override;
  void OnFrame() override;

 private:
  std::vector<engine::Ref<UIMenuBase>> allSubMenus_;
  std::vector<engine::Ref<UIMenuBase>> popupStack_;
  // The back key's walk runs over a copy, since the menus it closes leave the real stack.
  std::vector<engine::Ref<UIMenuBase>> backWalk_;
};

}  // namespace TAMRIK::PellorToolkit::UI
