// The victory screen: the run's score, the level just won and the best-score marker.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIMenu.h"

namespace TAMRIK::PellorToolkit::UI {
class UIIncrementableCounter;
}
namespace engine {
class GameObject;
}

class UIVictory : public UIMenu {
 public:
  template <class V>
  void Fields(V& v) {
    UIMenuBase::Fields(v);
    v("scoreCounter", scoreCounter);
    v("levelCounter", levelCounter);
    v("best", best);
  }

  void Show() override;
  /// An interstitial, then back to the main menu with the next level.
  void Continue();

 private:
  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableCounter> scoreCounter;
  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableCounter> levelCounter;
  engine::Ref<engine::GameObject> best;
};
