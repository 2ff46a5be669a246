// The advertising stand-in's show drawn in the window: a full-screen imitation of a video with
// the seconds left, a skip button after a few seconds and a close button at the end, reported
// back to the stand-in. Sits on an object that stays active; the panel is shown during a show.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "toolkit/ads/UIFakeVideoAd.h"
#include "toolkit/ui/TextWrapper.h"

class UIAdImitation : public engine::Component {
 public:
  engine::Ref<TAMRIK::PellorToolkit::Ads::UIFakeVideoAd> panel;
  engine::Ref<TextWrapper> countdownText;
  engine::Ref<engine::GameObject> skipButton;
  /// The video's progress bar (a horizontally filled image). May be empty.
  engine::Ref<engine::Image> progressFill;
  /// Seconds of the video before it may be skipped.
  float skipAfterSeconds = 5;

  template <class V>
  void Fields(V& v) {
    v("panel", panel);
    v("countdownText", countdownText);
    v("skipButton", skipButton);
    v("progressFill", progressFill);
    v("skipAfterSeconds", skipAfterSeconds);
  }

 protected:
  void OnFrame() override;

 private:
  /// The viewer skipped or closed this show; the panel stays down until the show is over.
  bool answered_ = false;
};
