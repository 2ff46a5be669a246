// The fake video's progress, finish and skip.
#include "toolkit/ads/UIFakeVideoAd.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace TAMRIK::PellorToolkit::Ads {

void UIFakeVideoAd::Show(AdCallback cb) {
  gameObject().SetActive(true);
  callback = std::move(cb);
  // Unscaled time keeps the imitation running while the game's time scale is zero.
  startTime = engine::Time::UnscaledTime();
  if (auto* gauge = gaugeImage.Get()) {
    engine::Vec3 scale = gauge->transform().localScale();
    scale.x = 0;
    gauge->transform().SetLocalScale(scale);
  }
  if (auto* button = finishButton.Get()) button->SetActive(false);
}

float UIFakeVideoAd::Progress() const {
  // Avoids dividing by zero; such a video counts as finished at once.
  if (duration <= 0) return 1;
  return (engine::Time::UnscaledTime() - startTime) / duration;
}

void UIFakeVideoAd::OnFrame() {
  const float progress = Progress();
  if (auto* gauge = gaugeImage.Get()) {
    engine::Vec3 scale = gauge->transform().localScale();
    // Only x changes, capped at full width: with a duration of 5, two seconds give 0.4, and six
    // seconds give 1.2, drawn as 1.
    scale.x = progress < 1 ? progress : 1;
    gauge->transform().SetLocalScale(scale);
  }
  if (auto* button = finishButton.Get()) button->SetActive(progress >= 1);
}

void UIFakeVideoAd::Report(AdResult result) {
  // Taken first: a callback that starts the next show stores a new one.
  AdCallback cb = std::move(callback);
  // A moved-from std::function has no guaranteed state; clearing it makes a second Finish or Skip
  // report nothing.
  callback = nullptr;
  if (cb) cb(result);
  gameObject().SetActive(false);
}

void UIFakeVideoAd::Finish() { Report(AdResult::Finished); }

void UIFakeVideoAd::Skip() {
  if (canSkip) Report(AdResult::Skipped);
}

}  // namespace TAMRIK::PellorToolkit::Ads
