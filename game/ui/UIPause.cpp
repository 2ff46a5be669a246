// The pause popup's buttons hand over to the controller.
#include "game/ui/UIPause.h"

#include "game/app/AppController.h"
#include "game/ui/UIPauseController.h"

void UIPause::Resume() {
  if (UIPauseController* c = controller.Get()) c->Resume();
}

void UIPause::QuitRun() {
  if (UIPauseController* c = controller.Get()) c->QuitToMenu();
}

bool UIPause::OnBack() {
  Resume();
  return true;
}

AppController* UIPause::App() const { return appController.Get(); }
