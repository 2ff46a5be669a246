// The toolkit's ads controller: logs each call, checks the provider and its readiness, and turns
// a missing provider or an ad that is not ready into a Failed result.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/ads/IAdsProvider.h"

namespace TAMRIK::PellorToolkit::Ads {

class AdsController : public engine::Component {
 public:
  engine::Ref<IAdsProvider> provider;

  template <class V>
  void Fields(V& v) {
    v("provider", provider);
  }

  void ShowVideoAd(AdCallback callback);
  void ShowRewardedAd(AdCallback callback);
  bool RewardedVideoReady() { return provider && provider->RewardedReady(); }
  bool BannerReady() { return provider && provider->BannerReady(); }
  void ShowBanner();
  void HideBanner();
};

}  // namespace TAMRIK::PellorToolkit::Ads
