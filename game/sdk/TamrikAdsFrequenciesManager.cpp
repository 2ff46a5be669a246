// The two capping counters and their rule.
#include "game/sdk/TamrikAdsFrequenciesManager.h"

#include "engine/core/Time.h"

namespace TAMRIK::TamrikBrisal::Ads {

// Allows an interstitial once either limit is met: with 3 games, 60 seconds and the last ad at
// 100, the third finished run or time 160 is enough. Without a definition the game limit is 0, so
// the answer is true.
bool TamrikAdsFrequenciesManager::CanShowInterstitial() const {
  const std::int32_t maxGames = tamrikBrisalDef ? tamrikBrisalDef->maxNoAdsGames : 0;
  const float minDelay = tamrikBrisalDef ? tamrikBrisalDef->minDelayBetweenAds : 0;
  if (currentNoAdsGames >= maxGames) return true;
  return timeSinceLastAd + minDelay <= engine::Time::time();
}

void TamrikAdsFrequenciesManager::AdsSeen() {
  currentNoAdsGames = 0;
  timeSinceLastAd = engine::Time::time();
}

// Start-up counts like an ad just seen, so the delay runs from here.
void TamrikAdsFrequenciesManager::OnFirstFrame() {
  currentNoAdsGames = 0;
  timeSinceLastAd = engine::Time::time();
}

}  // namespace TAMRIK::TamrikBrisal::Ads
