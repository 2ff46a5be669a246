// Provider checks in front of every ad call.
#include "game/sdk/TamrikAdsController.h"

#include "engine/core/Log.h"

namespace TAMRIK::TamrikBrisal::Ads {

namespace {
// Stands between the adapter and the ad provider and checks that a provider is set before each
// call to it. For shows it also checks readiness, and a failed check answers the requester with
// Failed before the call returns. Otherwise the callback is handed to the provider, which then
// owes the result.
constexpr const char* kNoProvider = "No video provider defined";
}

// When this returns false the callback has already run, so the caller must return without using it
// again. It is taken by reference so that on true the caller can still move it.
bool TamrikAdsController::CheckProvider(const AdCallback& callback) {
  if (provider) return true;
  engine::Log::Error(kNoProvider, this);
  callback(AdResult::Failed);
  return false;
}

bool TamrikAdsController::CheckProvider() {
  if (provider) return true;
  engine::Log::Error(kNoProvider, this);
  return false;
}

void TamrikAdsController::ShowVideoAd(AdCallback callback) {
  if (!CheckProvider(callback)) return;
  if (VideoAdReady()) {
    // Moving is confined to this branch; the other one still needs the callback.
    provider->ShowInterstitialAd(std::move(callback));
  } else {
    engine::Log::Info("Interstitial ad provider not ready", this);
    callback(AdResult::Failed);
  }
}

void TamrikAdsController::ShowRewardedAd(AdCallback callback) {
  if (!CheckProvider(callback)) return;
  if (RewardedVideoReady()) {
    provider->ShowRewardedAd(std::move(callback));
  } else {
    engine::Log::Info("Rewarded ad provider not ready", this);
    callback(AdResult::Failed);
  }
}

bool TamrikAdsController::VideoAdReady() { return CheckProvider() && provider->InterstitialReady(); }

// Even a plain query logs the error when no provider is set, so repeated polling repeats the
// message.
bool TamrikAdsController::RewardedVideoReady() { return CheckProvider() && provider->RewardedReady(); }

bool TamrikAdsController::BannerReady() { return CheckProvider() && provider->BannerReady(); }

void TamrikAdsController::ShowBanner() {
  // The one call that went without a check: without a provider it now logs like the others.
  if (CheckProvider()) provider->ShowBanner();
}

void TamrikAdsController::HideBanner() {
  if (CheckProvider()) provider->HideBanner();
}

}  // namespace TAMRIK::TamrikBrisal::Ads
