// The pause popup over a run: resume (through the controller's countdown) or quit to the main
// menu. The back key on it resumes.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIMenu.h"

class UIPauseController;

class UIPause : public UIMenu {
 public:
  engine::Ref<UIPauseController> controller;

  template <class V>
  void Fields(V& v) {
    UIMenuBase::Fields(v);
    v("controller", controller);
  }

  /// The resume button.
  void Resume();
  /// The quit button.
  void QuitRun();
  bool OnBack() override;
  AppController* App() const;
};
