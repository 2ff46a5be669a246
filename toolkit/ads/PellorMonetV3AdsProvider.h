// The empty provider for the engine vendor's ad network: never ready, every show fails at once.
#pragma once

#include <string>

#include "toolkit/ads/IAdsProvider.h"

namespace TAMRIK::PellorToolkit::Ads {

// Through AdsController the false readiness answers end each request before a show is reached. The
// banner methods are inherited, so BannerReady is false too.
class PellorMonetV3AdsProvider : public IAdsProvider {
 public:
  std::string rewardedPlacementId = "rewardedVideo";
  std::string simplePlacementId = "video";
  std::string bannerPlacementId = "banner";
  std::string androidGameId;
  std::string iosGameId;
  bool debugMode = false;

  template <class V>
  void Fields(V& v) {
    v("rewardedPlacementId", rewardedPlacementId);
    v("simplePlacementId", simplePlacementId);
    v("bannerPlacementId", bannerPlacementId);
    v("androidGameId", androidGameId);
    v("iosGameId", iosGameId);
    v("debugMode", debugMode);
  }

  bool InterstitialReady() override { return false; }
  // The failure is reported inside the call itself, so the caller's callback runs before this
  // returns and must not be empty.
  void ShowInterstitialAd(AdCallback callback) override { callback(AdResult::Failed); }
  bool RewardedReady() override { return false; }
  void ShowRewardedAd(AdCallback callback) override { callback(AdResult::Failed); }
};

}  // namespace TAMRIK::PellorToolkit::Ads
