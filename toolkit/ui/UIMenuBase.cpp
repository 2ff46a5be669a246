// Showing and hiding a menu, with or without its animations.
#include "toolkit/ui/UIMenuBase.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "toolkit/ui/UIMenusController.h"

namespace TAMRIK::PellorToolkit::UI {

namespace {

// A menu that is fading out is still drawn but no longer there for touches: they reach what it
// uncovers. Its own group says so, when it has one.
void SetTouchable(engine::GameObject& menu, bool touchable) {
  if (auto* group = menu.GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = touchable;
}

}  // namespace

void UIMenuBase::Show() {
  // Read before SetActive below, which would make the test useless. A Show on a menu still playing
  // its hide animation finds it active, so the settle time does not restart.
  if (!gameObject().activeSelf()) appearedAt_ = engine::Time::UnscaledTime();
  SetTouchable(gameObject(), true);
  gameObject().SetActive(true);
  if (engine::GameObject* extra = toEnableOnShow.Get()) extra->SetActive(true);
  // Has to follow the activation: GetAnimParameter finds nothing while the animator's object is
  // off, so neither trigger would be touched.
  ResetTrigger("Hide");
  if (std::optional<int> show = GetAnimParameter("Show")) animator->SetTrigger(*show);
  onShow.Invoke(gameObject().Name());
  // Runs after onShow, so listeners see the stack before this push. Showing twice leaves two
  // entries, and one PopPopup removes both.
  if (UIMenusController* controller = menuController.Get()) controller->PushPopup(this);
}

void UIMenuBase::Hide() {
  // Raised without checking that the menu is shown, so HideAll also raises it for menus that never
  // appeared.
  onHide.Invoke(gameObject().Name());
  if (UIMenusController* controller = menuController.Get()) controller->PopPopup(this);
  ResetTrigger("Show");
  // After the trigger the object stays active until DisableNow; without one, nothing would call
  // that, hence the immediate switch-off.
  if (std::optional<int> hide = GetAnimParameter("Hide")) {
    animator->SetTrigger(*hide);
    SetTouchable(gameObject(), false);
  } else
    gameObject().SetActive(false);
}

bool UIMenuBase::OnBack() {
  // False sends the controller's back walk on to the next menu down the stack.
  if (!hideOnBack) return false;
  Hide();
  return true;
}

// A menu that appeared at 10.0 s refuses presses until 10.4 s.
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
