// The root of the game's interface: gives every screen the application controller once, sets
// up the coin display, and after each of the game's five screen events shows one screen and
// hides every other menu (main menu at the start, after a run and after a revive; the in-game
// screen at the start of a run; game over; victory once the win is recorded).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AppController;
class UIMainMenu;
class UICoreGame;
class UIGameOver;
class UIVictory;
class UIHud;
namespace TAMRIK::PellorToolkit::UI {
class UIMenuBase;
}

class UIRootController : public engine::Component {
 public:
  engine::Ref<UIMainMenu> mainMenu;
  engine::Ref<UICoreGame> coreGame;
  engine::Ref<UIGameOver> gameOver;
  engine::Ref<UIVictory> victory;
  engine::Ref<UIHud> hud;

  template <class V>
  void Fields(V& v) {
    v("appController", appController);
    v("mainMenu", mainMenu);
    v("coreGame", coreGame);
    v("gameOver", gameOver);
    v("victory", victory);
    v("hud", hud);
  }

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void ShowOnly(TAMRIK::PellorToolkit::UI::UIMenuBase* screen);

  engine::Ref<AppController> appController;
};
