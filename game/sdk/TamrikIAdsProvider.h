// The abstract ad provider behind the adapter's ads controller: readiness and shows of the
// interstitial and rewarded placements, and an optional banner.
#pragma once

#include "engine/core/Component.h"
#include "game/sdk/AdResult.h"

namespace TAMRIK::TamrikBrisal::Ads {

class TamrikIAdsProvider : public engine::Component {
 public:
  virtual bool InterstitialReady() = 0;
  /// Reports exactly once through callback, now or later.
  virtual void ShowInterstitialAd(AdCallback callback) = 0;
  virtual bool RewardedReady() = 0;
  virtual void ShowRewardedAd(AdCallback callback) = 0;
  virtual bool BannerReady() { return false; }
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
};

}  // namespace TAMRIK::TamrikBrisal::Ads
