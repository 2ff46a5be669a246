// The adapter's ad provider on the ad network: initializes it with the game id, answers
// readiness per placement, runs shows (with the game paused and a time-out) and loads and
// shows the banner at the bottom centre through routines that poll every 0.5 s.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/sdk/TamrikBrisalDef.h"
#include "game/sdk/TamrikIAdsProvider.h"
#include "sdks/ads/AdsListeners.h"

namespace TAMRIK::TamrikBrisal::Ads {

class TamrikAdsListener;

class TamrikPellorAdsProvider : public TamrikIAdsProvider, public PellorAds::IInitializationListener {
 public:
  engine::Ref<TamrikBrisalDef> tamrikBrisalDef;
  std::string bannerPlacementId;
  std::string simplePlacementId;
  std::string rewardedPlacementId;
  bool pellorAdsIsInitialized = false;
  bool bannerIsLoaded = false;

  template <class V>
  void Fields(V& v) {
    v("tamrikBrisalDef", tamrikBrisalDef);
  }

  bool InterstitialReady() override;
  void ShowInterstitialAd(AdCallback callback) override;
  bool RewardedReady() override;
  void ShowRewardedAd(AdCallback callback) override;
  bool BannerReady() override;
  /// Starts one more routine that shows the banner once it is loaded and ready.
  void ShowBanner() override;
  void HideBanner() override;

  /// Starts a show of placementId. The game is paused until the result; a show that has not
  /// reported after its length plus the definition's margin ends as Failed, its listener is
  /// removed and anything it would report later is ignored. callback runs exactly once.
  void ShowAd(const std::string& placementId, AdCallback callback);
  engine::Routine LoadBanner();
  void OnBannerLoaded();
  void OnBannerError(const std::string& error);

  void OnInitializationComplete() override;
  void OnInitializationFailed(PellorAds::InitializationError error, const std::string& message) override;

  /// Shows started and not yet ended.
  int PendingShows() const { return static_cast<int>(shows_.size()); }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDestroyed() override;

 private:
  struct Show {
    bool done = false;
    std::weak_ptr<TamrikAdsListener> listener;
    AdCallback callback;
  };
  engine::Routine ShowBannerWhenReady();
  engine::Routine ShowTimeout(std::shared_ptr<Show> show, std::string placementId, float seconds);
  void EndShow(const std::shared_ptr<Show>& show);

  bool loadBannerPending_ = false;
  std::vector<std::shared_ptr<Show>> shows_;
};

}  // namespace TAMRIK::TamrikBrisal::Ads
