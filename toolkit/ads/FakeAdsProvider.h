// A provider that shows the fake video panels instead of a network's ads.
#pragma once

#include "engine/core/Ref.h"
#include "toolkit/ads/IAdsProvider.h"
#include "toolkit/ads/UIFakeVideoAd.h"

namespace TAMRIK::PellorToolkit::Ads {

class FakeAdsProvider : public IAdsProvider {
 public:
  /// Used for interstitials.
  engine::Ref<UIFakeVideoAd> fakeVideoAdObj;
  /// Used for rewarded ads.
  engine::Ref<UIFakeVideoAd> fakeRewardedVideoAdObj;

  template <class V>
  void Fields(V& v) {
    v("fakeVideoAdObj", fakeVideoAdObj);
    v("fakeRewardedVideoAdObj", fakeRewardedVideoAdObj);
  }

  bool InterstitialReady() override { return static_cast<bool>(fakeVideoAdObj); }
  void ShowInterstitialAd(AdCallback callback) override { fakeVideoAdObj->Show(std::move(callback)); }
  bool RewardedReady() override { return static_cast<bool>(fakeRewardedVideoAdObj); }
  void ShowRewardedAd(AdCallback callback) override { fakeRewardedVideoAdObj->Show(std::move(callback)); }
};

}  // namespace TAMRIK::PellorToolkit::Ads
