// The main menu: the level to play and the best score, the start of a run and the settings.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIMenu.h"

namespace TAMRIK::PellorToolkit::UI {
class UIIncrementableCounter;
}
class UISettings;

class UIMainMenu : public UIMenu {
 public:
  engine::Ref<UISettings> settings;

  template <class V>
  void Fields(V& v) {
    UIMenuBase::Fields(v);
    v("level", level);
    v("bestScore", bestScore);
    v("settings", settings);
  }

  /// Shows the menu with the saved level (+1) and best score at once, and the banner.
  void Show() override;
  /// The run starts.
  void StartGame();
  void OpenSettings();

 private:
  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableCounter> level;
  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableCounter> bestScore;
};
