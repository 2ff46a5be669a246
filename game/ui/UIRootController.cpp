// Screen switching on the game's events.
#include "game/ui/UIRootController.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "game/app/AppController.h"
#include "game/core/run/CoreController.h"
#include "game/ui/UICoreGame.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIHud.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIVictory.h"
#include "toolkit/ui/UIMenusController.h"

// Hands the controller to the screens on creation, then turns each game event into a screen change
// through ShowOnly. Set-up comes before the subscriptions, so the screens know the controller
// before an event handled here can show them. Without a controller they are set up with null and
// no event is followed.
void UIRootController::OnCreated() {
  AppController* app = appController.Get();
  // Every screen under the root, inactive ones included, is set up exactly once.
  std::vector<UIMenu*> menus;
  gameObject().GetComponentsInChildren(menus, true);
  for (UIMenu* menu : menus) menu->Setup(app);
  if (UIHud* h = hud.Get()) h->Setup(app);
  if (!app) return;
  // The handlers look their screen up when the event fires, so they follow the reference as it is
  // then.
  app->onGameExited.AddListener(*this, [this] { ShowOnly(mainMenu.Get()); });
  app->onLevelCleared.AddListener(*this, [this] { ShowOnly(victory.Get()); });
  if (CoreController* core = app->coreGame.Get()) {
    core->onGameStarted.AddListener(*this, [this] { ShowOnly(coreGame.Get()); });
    core->onGameOver.AddListener(*this, [this] { ShowOnly(gameOver.Get()); });
    core->onRevive.AddListener(*this, [this] { ShowOnly(mainMenu.Get()); });
  }
}

void UIRootController::OnFirstFrame() {
  if (UIMainMenu* menu = mainMenu.Get()) menu->Show();
}

// A null screen still reaches HideAllExcept; without a UIMenusController component the other menus
// are left as they are.
void UIRootController::ShowOnly(TAMRIK::PellorToolkit::UI::UIMenuBase* screen) {
  if (screen) screen->Show();
  if (auto* menus = GetComponent<TAMRIK::PellorToolkit::UI::UIMenusController>()) menus->HideAllExcept(screen);
}
