// Showing and hiding a menu, with or without its animations.
#include "toolkit/ui/UIMenuBase.h"

#include "engine/core/Time.h"
#include "toolkit/ui/UIMenusController.h"

namespace TAMRIK::PellorToolkit::UI {

void UIMenuBase::Show() {
  if (!gameObject().activeSelf()) appearedAt_ = engine::Time::UnscaledTime();
  gameObject().SetActive(true);
  if (engine::GameObject* extra = toEnableOnShow.Get()) extra->SetActive(true);
  ResetTrigger("Hide");
  if (std::optional<int> show = GetAnimParameter("Show")) animator->SetTrigger(*show);
  onShow.Invoke(gameObject().Name());
  if (UIMenusController* controller = menuController.Get()) controller->PushPopup(this);
}

void UIMenuBase::Hide() {
  onHide.Invoke(gameObject().Name());
  if (UIMenusController* controller = menuController.Get()) controller->PopPopup(this);
  ResetTrigger("Show");
  if (std::optional<int> hide = GetAnimParameter("Hide"))
    animator->SetTrigger(*hide);
  else
    gameObject().SetActive(false);
}

bool UIMenuBase::OnBack() {
  if (!hideOnBack) return false;
  Hide();
  return true;
}

bool UIMenuBase::AcceptsPresses() const { return engine::Time::UnscaledTime() - appearedAt_ >= kSettleSeconds; }

void UIMenuBase::SettleAgain() { appearedAt_ = engine::Time::UnscaledTime(); }

void UIMenuBase::DisableNow() { gameObject().SetActive(false); }

void UIMenuBase::SetMenuController(UIMenusController* controller) { menuController = controller; }

UIMenusController* UIMenuBase::MenuController() const { return menuController.Get(); }

void UIMenuBase::ResetTrigger(std::string_view id) {
  if (std::optional<int> hash = GetAnimParameter(id)) animator->ResetTrigger(*hash);
}

std::optional<int> UIMenuBase::GetAnimParameter(std::string_view name) const {
  engine::Animator* a = animator.Get();
  if (!a || !a->gameObject().activeSelf()) return std::nullopt;
  for (const engine::AnimatorParameter& p : a->parameters())
    if (p.name == name) return p.nameHash;
  return std::nullopt;
}

void UIMenuBase::OnInteraction(const std::string& interactionId) {
  onInteraction.Invoke(gameObject().Name(), interactionId);
}

}  // namespace TAMRIK::PellorToolkit::UI
