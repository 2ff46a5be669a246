// The toolkit's abstract ad provider: interstitial and rewarded readiness and shows, and an
// optional banner.
#pragma once

#include "engine/core/Component.h"
#include "toolkit/ads/AdResult.h"

namespace TAMRIK::PellorToolkit::Ads {

class IAdsProvider : public engine::Component {
 public:
  virtual bool InterstitialReady() = 0;
  virtual void ShowInterstitialAd(AdCallback callback) = 0;
  virtual bool RewardedReady() = 0;
  virtual void ShowRewardedAd(AdCallback callback) = 0;
  virtual bool BannerReady() { return false; }
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
};

}  // namespace TAMRIK::PellorToolkit::Ads
