// The base of the game's screens: a toolkit menu that knows the application controller, given
// once by the root controller when the interface is created.
#pragma once

#include "engine/core/Ref.h"
#include "toolkit/ui/UIMenuBase.h"

class AppController;

class UIMenu : public TAMRIK::PellorToolkit::UI::UIMenuBase {
 public:
  /// Keeps the controller, then runs the screen's own set-up.
  void Setup(AppController* controller);

 protected:
  /// The screen's one-time set-up: subscriptions to the game's events.
  virtual void OnSetup() {}

  engine::Ref<AppController> appController;
};
