// Start-up, shows, time-outs and the banner routines of the ad network provider.
#include "game/sdk/TamrikPellorAdsProvider.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/sdk/AdShowPause.h"
#include "game/sdk/TamrikAdsListener.h"
#include "sdks/ads/Advertisement.h"

namespace TAMRIK::TamrikBrisal::Ads {

using PellorAds::Advertisement;

namespace {
// Drives the ad network: creation initializes it from the definition and queues the banner load,
// and routines poll until the banner can be loaded or shown. Each full-screen show has a record in
// shows_ and holds the game paused from before the network is called. A show ends by the network's
// report, the time-out or this component's destruction, whichever comes first. Its done flag makes
// the later ones do nothing, so each pause begun is ended once.
constexpr float kBannerPoll = 0.5f;
}

void TamrikPellorAdsProvider::OnCreated() {
  if (!Advertisement::IsSupported()) return;
  // The Android ids serve every platform of this build; iosConf is read by nothing yet.
  if (!tamrikBrisalDef || tamrikBrisalDef->androidConf.gameId.empty()) return;
  const TamrikBrisalPlatformConf& conf = tamrikBrisalDef->androidConf;
  // Cleared before Initialize, which receives this object as its listener; clearing afterwards
  // could erase a completion reported during the call.
  pellorAdsIsInitialized = false;
  bannerIsLoaded = false;
  engine::Log::Info("Waiting for initialize ads " + conf.gameId, this);
  Advertisement::Initialize(conf.gameId, tamrikBrisalDef->testMode, tamrikBrisalDef->enablePerPlacementLoad, this);
  bannerPlacementId = conf.bannerPlacementId;
  simplePlacementId = conf.simplePlacementId;
  rewardedPlacementId = conf.rewardedPlacementId;
  // Routines start once the component is live, right after creation.
  loadBannerPending_ = true;
}

void TamrikPellorAdsProvider::OnEnabled() {
  if (!loadBannerPending_) return;
  // Cleared before the routine starts, so enabling the component again does not load the banner a
  // second time.
  loadBannerPending_ = false;
  StartRoutine(LoadBanner());
}

void TamrikPellorAdsProvider::OnDestroyed() {
  Advertisement::ForgetInitializationListener(this);
  // Shows cut short by the end of the scene release the pause; their requesters are gone.
  for (const auto& show : shows_) {
    // EndShow is not called here because its erase would change shows_ during the loop. Setting
    // done stops a time-out or late report from ending the pause again.
    show->done = true;
    if (auto l = show->listener.lock()) l->Unregister();
    AdShowPause::End();
  }
  shows_.clear();
}

bool TamrikPellorAdsProvider::InterstitialReady() { return Advertisement::IsReady(simplePlacementId); }

void TamrikPellorAdsProvider::ShowInterstitialAd(AdCallback callback) {
  ShowAd(simplePlacementId, std::move(callback));
}

bool TamrikPellorAdsProvider::RewardedReady() { return Advertisement::IsReady(rewardedPlacementId); }

void TamrikPellorAdsProvider::ShowRewardedAd(AdCallback callback) { ShowAd(rewardedPlacementId, std::move(callback)); }

bool TamrikPellorAdsProvider::BannerReady() { return Advertisement::IsReady(bannerPlacementId); }

void TamrikPellorAdsProvider::ShowBanner() { StartRoutine(ShowBannerWhenReady()); }

void TamrikPellorAdsProvider::HideBanner() { Advertisement::Banner::Hide(false); }

// Callers check done first and pass a pointer of their own, since a reference into shows_ would
// not survive the erase. They run the requester's callback after this, when the show's pause has
// already been ended.
void TamrikPellorAdsProvider::EndShow(const std::shared_ptr<Show>& show) {
  show->done = true;
  std::erase(shows_, show);
  AdShowPause::End();
}

void TamrikPellorAdsProvider::ShowAd(const std::string& placementId, AdCallback callback) {
  auto show = std::make_shared<Show>();
  show->callback = std::move(callback);
  shows_.push_back(show);
  // The record and the pause must exist before the network is called, because a report may arrive
  // inside Show and ends both.
  AdShowPause::Begin();
  engine::Ref<TamrikPellorAdsProvider> self(this);
  // The show holds the listener weakly and the listener the show: no cycle.
  auto listener = TamrikAdsListener::Create([self, weak = std::weak_ptr<Show>(show)](AdResult result) {
    // This pointer keeps the show alive once EndShow has dropped it from shows_, so its callback
    // can still be run.
    std::shared_ptr<Show> s = weak.lock();
    if (!s || s->done) return;
    if (TamrikPellorAdsProvider* provider = self.Get()) provider->EndShow(s);
    if (s->callback) s->callback(result);
  });
  show->listener = listener;
  const float margin = tamrikBrisalDef ? tamrikBrisalDef->showTimeoutMargin : 10.0f;
  // A negative margin counts as 0, so the time-out is never shorter than the show: a length of 30
  // with margin 10 gives 40, and with margin -5 gives 30.
  const float timeout = Advertisement::ShowLengthSeconds() + std::max(0.0f, margin);
  Advertisement::Show(placementId);
  // If the show was already reported during the call above, there is nothing left to time out.
  if (!show->done) StartRoutine(ShowTimeout(show, placementId, timeout));
}

// The parameters are taken by value because the routine outlives the call that starts it.
engine::Routine TamrikPellorAdsProvider::ShowTimeout(std::shared_ptr<Show> show, std::string placementId,
                                                     float seconds) {
  // Real time: the game's clock stands still during the show.
  co_await engine::WaitForSecondsRealtime{seconds};
  if (show->done) co_return;
  std::shared_ptr<TamrikAdsListener> listener = show->listener.lock();
  // Taken off the network before the show ends, so a finish that comes late cannot reach the
  // requester as a second result.
  if (listener) listener->Unregister();
  engine::Log::Warning("TamrikBrisal : the show of " + placementId + " did not report within " +
                           std::to_string(static_cast<int>(seconds)) + " s; it ends as failed",
                       this);
  EndShow(show);
  if (show->callback) show->callback(AdResult::Failed);
}

engine::Routine TamrikPellorAdsProvider::LoadBanner() {
  engine::Log::Info("Waiting for load banner " + bannerPlacementId, this);
  while (!pellorAdsIsInitialized) co_await engine::WaitForSeconds{kBannerPoll};
  // The network may call back after this component is gone, so the callbacks check the reference
  // instead of capturing this.
  engine::Ref<TamrikPellorAdsProvider> self(this);
  PellorAds::BannerLoadOptions options;
  options.loadCallback = [self] {
    if (auto* p = self.Get()) p->OnBannerLoaded();
  };
  options.errorCallback = [self](const std::string& error) {
    if (auto* p = self.Get()) p->OnBannerError(error);
  };
  Advertisement::Banner::SetPosition(PellorAds::BannerPosition::BottomCenter);
  Advertisement::Banner::Load(bannerPlacementId, std::move(options));
}

// Waits for two conditions: the network reports the placement ready and OnBannerLoaded has run. A
// load error only logs, so it does not end the wait.
engine::Routine TamrikPellorAdsProvider::ShowBannerWhenReady() {
  engine::Log::Info("Waiting for show banner " + bannerPlacementId, this);
  while (!(BannerReady() && bannerIsLoaded)) co_await engine::WaitForSeconds{kBannerPoll};
  engine::Log::Info("TamrikBrisal : Banner ready", this);
  Advertisement::Banner::Show(bannerPlacementId);
}

void TamrikPellorAdsProvider::OnBannerLoaded() {
  engine::Log::Info("TamrikBrisal : Banner Loaded", this);
  bannerIsLoaded = true;
}

void TamrikPellorAdsProvider::OnBannerError(const std::string& error) {
  engine::Log::Info("TamrikBrisal : Banner Error: " + error, this);
}

void TamrikPellorAdsProvider::OnInitializationComplete() {
  engine::Log::Info("TamrikBrisal : Pellor Ads initialization complete.", this);
  // Ends the wait in LoadBanner, which asks for the banner at its next poll.
  pellorAdsIsInitialized = true;
}

// The initialized flag stays false here, so LoadBanner does not go on to request a banner.
// Full-screen shows do not consult that flag; their readiness comes from the network.
void TamrikPellorAdsProvider::OnInitializationFailed(PellorAds::InitializationError error, const std::string& message) {
  engine::Log::Info(
      std::string("Pellor Ads initialization failed : ") + PellorAds::InitializationErrorName(error) + " - " + message,
      this);
}

}  // namespace TAMRIK::TamrikBrisal::Ads
