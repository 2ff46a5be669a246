// Follows the stand-in's running show with the fake video panel.
#include "game/ui/UIAdImitation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "game/sdk/MetaBrisal.h"
#include "sdks/ads/Advertisement.h"
#include "toolkit/ads/UIFakeVideoAd.h"
#include "toolkit/ui/TextWrapper.h"

using PellorAds::Advertisement;
using TAMRIK::PellorToolkit::Ads::AdResult;

void UIAdImitation::OnFrame() {
  auto* ad = panel.Get();
  if (!ad) return;
  const bool showing = TAMRIK::MetaBrisal::IsShowingAd() && Advertisement::IsShowing();
  if (!showing) {
    answered_ = false;
    if (ad->gameObject().activeSelf()) {
      // Dropped first, so the panel has nothing left to report into a show that is already over.
      ad->callback = nullptr;
      ad->gameObject().SetActive(false);
    }
    return;
  }
  if (answered_) return;
  if (!ad->gameObject().activeSelf()) {
    ad->duration = Advertisement::ShowLengthSeconds();
    ad->canSkip = true;
    engine::Ref<UIAdImitation> self(this);
    ad->Show([self](AdResult result) {
      if (auto* me = self.Get()) me->answered_ = true;
      if (result == AdResult::Skipped)
        Advertisement::SkipShow();
      else
        Advertisement::CloseShow();
    });
    // The show may have begun before this frame: the panel runs on the stand-in's clock.
    ad->startTime = engine::Time::UnscaledTime() - Advertisement::ShowElapsedSeconds();
  }
  const float elapsed = Advertisement::ShowElapsedSeconds();
  const float left = ad->duration - elapsed;
  // Rounded up: 4.2 s left reads 5, and the text is empty once nothing is left.
  if (TextWrapper* t = countdownText.Get())
    t->SetText(left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : std::string());
  if (engine::Image* fill = progressFill.Get())
    fill->fillAmount = ad->duration > 0 ? std::min(1.0f, std::max(0.0f, elapsed / ad->duration)) : 1.0f;
  if (engine::GameObject* skip = skipButton.Get()) skip->SetActive(elapsed >= skipAfterSeconds && left > 0);
}
