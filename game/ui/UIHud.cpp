// The head-up display's set-up.
#include "game/ui/UIHud.h"

#include "game/ui/UICoins.h"

void UIHud::Setup(AppController* app) {
  if (UICoins* coins = uiCoins.Get()) coins->Setup(app);
}
