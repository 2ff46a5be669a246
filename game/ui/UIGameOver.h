// The game-over screen: the run's score and level, what killed the runner while its last
// moments play again slowed behind it, and for a few seconds of real time the
// offer to revive by watching a rewarded video; then (or without a video) the retry.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIMenu.h"

namespace TAMRIK::PellorToolkit::UI {
class UIIncrementableCounter;
class UIIncrementableGauge;
}  // namespace TAMRIK::PellorToolkit::UI
namespace TAMRIK::PellorToolkit::Localization {
class LocalizedText;
}
namespace engine {
class GameObject;
}
class RunRecap;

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
    v("causeText", causeText);
    v("recapCont", recapCont);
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
  /// Ends the replay of the run's last moments (a tap on the screen).
  void SkipRecap();

 protected:
  void OnFrame() override;

 private:
  void OpenOffer();
  void CloseOffer();
  RunRecap* Recap() const;

  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableCounter> scoreCounter;
  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableCounter> levelCounter;
  engine::Ref<engine::GameObject> retryCont;
  engine::Ref<engine::GameObject> respawnCont;
  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableGauge> respawnGauge;
  /// Says what killed the runner.
  engine::Ref<TAMRIK::PellorToolkit::Localization::LocalizedText> causeText;
  /// Shown while the run's last moments play again behind the screen: its label, and what
  /// takes the tap that skips them.
  engine::Ref<engine::GameObject> recapCont;
  float showTime = 0;
  float duration = 5;
  bool offerOpen_ = false;
};
