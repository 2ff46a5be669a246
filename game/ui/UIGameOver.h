// The game-over screen: the run's score and level, and for a few seconds of real time the
// offer to revive by watching a rewarded video; then (or without a video) the retry.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIMenu.h"

namespace TAMRIK::PellorToolkit::UI {
class UIIncrementableCounter;
class UIIncrementableGauge;
}  // namespace TAMRIK::PellorToolkit::UI
namespace engine {
class GameObject;
}

class UIGameOver : public UIMenu {
 public:
  template <class V>
  void Fields(V& v) {
    UIMenuBase::Fields(v);
    v("scoreCounter", scoreCounter);
    v("levelCounter", levelCounter);
    v("retryCont", retryCont);
    v("respawnCont", respawnCont);
    v("respawnGauge", respawnGauge);
  }

  void Show() override;
  /// A rewarded video, then the revive when it was watched to the end.
  void Revive();
  /// Closes the revive offer.
  void NoThanks();
  /// An interstitial, then back to the main menu with the same level.
  void Retry();
  /// The revive offer is open.
  bool OfferOpen() const;

 protected:
  void OnFrame() override;

 private:
  void OpenOffer();
  void CloseOffer();

  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableCounter> scoreCounter;
  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableCounter> levelCounter;
  engine::Ref<engine::GameObject> retryCont;
  engine::Ref<engine::GameObject> respawnCont;
  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableGauge> respawnGauge;
  float showTime = 0;
  float duration = 5;
  bool offerOpen_ = false;
};
