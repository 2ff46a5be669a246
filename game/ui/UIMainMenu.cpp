// The main menu's numbers and actions.
#include "game/ui/UIMainMenu.h"

#include "game/app/AppController.h"
#include "game/core/run/CoreController.h"
#include "game/sdk/MetaBrisal.h"
#include "game/ui/UISettings.h"
#include "toolkit/ui/UIIncrementableCounter.h"

// Opening the menu fills both counters from the app controller and asks for the banner. A missing
// reference skips only its own step, so the menu still opens. The saved level counts from zero: a
// saved 4 is shown as 5.
void UIMainMenu::Show() {
  UIMenuBase::Show();
  if (AppController* app = appController.Get()) {
    if (auto* best = bestScore.Get()) best->Init(app->GetBestScore());
    if (auto* l = level.Get()) l->Init(app->GetPlayerLevel() + 1);
  }
  if (TAMRIK::MetaBrisal* facade = TAMRIK::MetaBrisal::Instance().Get()) facade->ShowBanner();
}

void UIMainMenu::StartGame() {
  AppController* app = appController.Get();
  if (CoreController* core = app ? app->coreGame.Get() : nullptr) core->Go();
}

void UIMainMenu::OpenSettings() {
  if (UISettings* s = settings.Get()) s->Show();
}
