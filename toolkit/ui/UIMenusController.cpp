// Registration of the menus, the default menu and the back key.
#include "toolkit/ui/UIMenusController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"

namespace TAMRIK::PellorToolkit::UI {

void UIMenusController::OnCreated() {
  std::vector<UIMenuBase*> found;
  gameObject().GetComponentsInChildren(found, true);
  allSubMenus_.assign(found.begin(), found.end());
  for (UIMenuBase* menu : found) InitSubMenu(*menu);
  if (UIMenuBase* first = defaultMenu.Get()) {
    first->Show();
    HideAllExcept(first);
  } else {
    HideAll();
  }
}

void UIMenusController::InitSubMenu(UIMenuBase& menu) { menu.SetMenuController(this); }

void UIMenusController::HideAll() { HideAllExcept(nullptr); }

void UIMenusController::HideAllExcept(UIMenuBase* except) {
  // By index: a menu's onHide listener may not add menus, but it may show or hide others.
  for (std::size_t i = 0; i < allSubMenus_.size(); ++i)
    if (UIMenuBase* menu = allSubMenus_[i].Get(); menu && menu != except) menu->Hide();
}

void UIMenusController::PushPopup(UIMenuBase* popup) { popupStack_.emplace_back(popup); }

void UIMenusController::PopPopup(UIMenuBase* popup) {
  std::erase_if(popupStack_, [popup](const engine::Ref<UIMenuBase>& m) { return m.Get() == popup; });
}

void UIMenusController::ShowDebug(bool /*state*/) {}

void UIMenusController::OnFrame() {
  if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
  backWalk_ = popupStack_;
  for (auto it = backWalk_.rbegin(); it != backWalk_.rend(); ++it)
    if (UIMenuBase* menu = it->Get(); menu && menu->OnBack()) break;
}

}  // namespace TAMRIK::PellorToolkit::UI
