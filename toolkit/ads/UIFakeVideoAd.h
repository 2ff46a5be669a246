// A full-screen panel that imitates a video ad for testing without an ad network: it runs for
// its duration in real time, then offers its finish button; it can be skipped when allowed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/ads/AdResult.h"

namespace TAMRIK::PellorToolkit::Ads {

class UIFakeVideoAd : public engine::Component {
 public:
  AdCallback callback;
  /// Seconds the imitation lasts.
  float duration = 5;
  bool canSkip = false;
  /// The progress bar: its horizontal scale is the progress from 0 to 1. May be empty.
  engine::Ref<engine::RectTransform> gaugeImage;
  engine::Ref<engine::GameObject> finishButton;
  /// Unscaled time at which the show began.
  float startTime = 0;

  template <class V>
  void Fields(V& v) {
    v("duration", duration);
    v("canSkip", canSkip);
    v("gaugeImage", gaugeImage);
    v("finishButton", finishButton);
  }

  /// Activates the panel and starts the imitation for callback.
  void Show(AdCallback cb);
  /// The finish button: Finished, then the panel hides.
  void Finish();
  /// The skip button: Skipped and the panel hides, only when canSkip.
  void Skip();
  /// Progress from 0 (just shown) on; 1 or more once the video has run its duration.
  float Progress() const;

 protected:
  void OnFrame() override;

 private:
  void Report(AdResult result);
};

}  // namespace TAMRIK::PellorToolkit::Ads
