// The screen base's set-up.
#include "game/ui/UIMenu.h"

#include "game/app/AppController.h"

void UIMenu::Setup(AppController* controller) {
  appController = controller;
  OnSetup();
}
