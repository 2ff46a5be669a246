// The adapter's ads controller: every show and readiness query goes through here, and a missing
// provider or an ad that is not ready becomes a Failed result at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sdk/AdResult.h"
#include "game/sdk/TamrikIAdsProvider.h"

namespace TAMRIK::TamrikBrisal::Ads {

class TamrikAdsController : public engine::Component {
 public:
  /// Set in the scene; may be empty.
  engine::Ref<TamrikIAdsProvider> provider;

  template <class V>
  void Fields(V& v) {
    v("provider", provider);
  }

  /// Interstitial: exactly one result reaches callback.
  void ShowVideoAd(AdCallback callback);
  void ShowRewardedAd(AdCallback callback);
  bool VideoAdReady();
  bool RewardedVideoReady();
  bool BannerReady();
  /// Without a provider logs the error and does nothing.
  void ShowBanner();
  void HideBanner();

 private:
  bool CheckProvider(const AdCallback& callback);
  bool CheckProvider();
};

}  // namespace TAMRIK::TamrikBrisal::Ads
