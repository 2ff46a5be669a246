// The adapter's definition asset: the ad network ids per platform, the network's start-up
// switches, the interstitial capping values, the privacy page and the show time-out.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/Asset.h"

namespace TAMRIK::TamrikBrisal {

/// The ad network ids of one platform.
struct TamrikBrisalPlatformConf {
  std::string rewardedPlacementId = "rewardedVideo";
  /// The interstitial placement.
  std::string simplePlacementId = "video";
  std::string bannerPlacementId = "banner";
  /// Advertising stays uninitialized while it is empty.
  std::string gameId;

  template <class V>
  void Fields(V& v) {
    v("rewardedPlacementId", rewardedPlacementId);
    v("simplePlacementId", simplePlacementId);
    v("bannerPlacementId", bannerPlacementId);
    v("gameId", gameId);
  }
};

class TamrikBrisalDef : public engine::Asset {
 public:
  TamrikBrisalPlatformConf androidConf;
  TamrikBrisalPlatformConf iosConf;
  bool testMode = false;
  bool enablePerPlacementLoad = false;
  /// Finished runs after which an interstitial is allowed whatever the time.
  std::int32_t maxNoAdsGames = 0;
  /// Seconds of game time after which an interstitial is allowed whatever the run count.
  float minDelayBetweenAds = 0;
  /// The maker's privacy-policy page. It is opened only when it is an https address of
  /// privacyHost with the path "/privacy/".
  std::string privacyPolicyUrl;
  std::string privacyHost;
  /// Seconds of real time a show may run past its length before it is ended as failed.
  float showTimeoutMargin = 10;

  template <class V>
  void Fields(V& v) {
    v("androidConf", androidConf);
    v("iosConf", iosConf);
    v("testMode", testMode);
    v("enablePerPlacementLoad", enablePerPlacementLoad);
    v("maxNoAdsGames", maxNoAdsGames);
    v("minDelayBetweenAds", minDelayBetweenAds);
    v("privacyPolicyUrl", privacyPolicyUrl);
    v("privacyHost", privacyHost);
    v("showTimeoutMargin", showTimeoutMargin);
  }
};

}  // namespace TAMRIK::TamrikBrisal
