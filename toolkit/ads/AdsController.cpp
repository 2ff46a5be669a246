// Logged, checked ad calls.
#include "toolkit/ads/AdsController.h"

#include "engine/core/Log.h"

namespace TAMRIK::PellorToolkit::Ads {

namespace {
constexpr const char* kNoProvider = "No video provider defined";
}

// On both failure paths the callback runs before this method returns, and it is called unchecked,
// so callers must pass a non-empty one.
void AdsController::ShowVideoAd(AdCallback callback) {
  engine::Log::Info("ShowVideoAd", this);
  if (!provider) {
    engine::Log::Error(kNoProvider, this);
    callback(AdResult::Failed);
  } else if (provider->InterstitialReady()) {
    // Readiness has to be tested first: FakeAdsProvider uses its panel in the show without
    // checking that it exists.
    provider->ShowInterstitialAd(std::move(callback));
  } else {
    engine::Log::Info("Interstitial ad provider not ready", this);
    callback(AdResult::Failed);
  }
}

void AdsController::ShowRewardedAd(AdCallback callback) {
  engine::Log::Info("ShowRewardedAd", this);
  if (!provider) {
    engine::Log::Error(kNoProvider, this);
    callback(AdResult::Failed);
  } else if (provider->RewardedReady()) {
    provider->ShowRewardedAd(std::move(callback));
  } else {
    engine::Log::Info("Rewarded ad provider not ready", this);
    callback(AdResult::Failed);
  }
}

void AdsController::ShowBanner() {
  engine::Log::Info("ShowBanner", this);
  if (!provider) {
    engine::Log::Error(kNoProvider, this);
  } else if (provider->BannerReady()) {
    // A provider that does not override BannerReady answers false, so it never gets here. With no
    // callback, failure shows only in the log.
    provider->ShowBanner();
  } else {
    engine::Log::Info("Banner ad provider not ready", this);
  }
}

void AdsController::HideBanner() {
  engine::Log::Info("HideBanner", this);
  if (!provider) {
    engine::Log::Error(kNoProvider, this);
    return;
  }
  // No readiness check: a provider without banners inherits an empty HideBanner.
  provider->HideBanner();
}

}  // namespace TAMRIK::PellorToolkit::Ads
