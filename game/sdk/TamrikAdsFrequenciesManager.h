// Interstitial capping: an interstitial is allowed after enough finished runs without an ad or
// after enough game time since the last one; a watched ad restarts both.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sdk/TamrikBrisalDef.h"

namespace TAMRIK::TamrikBrisal::Ads {

class TamrikAdsFrequenciesManager : public engine::Component {
 public:
  /// Supplies maxNoAdsGames and minDelayBetweenAds (both 0 without it).
  engine::Ref<TamrikBrisalDef> tamrikBrisalDef;
  /// Runs finished since the last ad.
  std::int32_t currentNoAdsGames = 0;
  /// The game time (scaled seconds since start) at which the last ad was seen.
  float timeSinceLastAd = 0;

  template <class V>
  void Fields(V& v) {
    v("tamrikBrisalDef", tamrikBrisalDef);
  }

  bool CanShowInterstitial() const;
  void UpdateNoAdsGamesNumber() { ++currentNoAdsGames; }
  void AdsSeen();

 protected:
  void OnFirstFrame() override;
};

}  // namespace TAMRIK::TamrikBrisal::Ads
