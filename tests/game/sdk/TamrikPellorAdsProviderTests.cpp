// The provider over the ad network stand-in: start-up with and without a game id, shows with
// the game paused and one result each, the time-out of a show that never reports, and the banner.
#include <gtest/gtest.h>

#include <vector>

#include "SdkScene.h"
#include "engine/core/Time.h"
#include "game/sdk/AdResult.h"
#include "game/sdk/TamrikPellorAdsProvider.h"

using PellorAds::AdsMode;
using PellorAds::Advertisement;
using TAMRIK::TamrikBrisal::Ads::AdResult;

namespace {

class ProviderTest : public sdktest::SdkSceneTest {};

TEST_F(ProviderTest, AnEmptyGameIdLeavesAdvertisingOff) {
  Load("");
  ASSERT_NE(provider, nullptr);
  EXPECT_FALSE(logs.Contains("Waiting for initialize ads"));
  EXPECT_FALSE(logs.Contains("Waiting for load banner"));
  // The placement ids are filled during start-up, so an empty one shows that start-up stopped
  // before that point.
  EXPECT_TRUE(provider->rewardedPlacementId.empty());
  EXPECT_FALSE(provider->RewardedReady());
}

TEST_F(ProviderTest, StartUpInitializesThenLoadsTheBanner) {
  Load();
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Waiting for initialize ads 4512873"), 1);
  EXPECT_TRUE(provider->pellorAdsIsInitialized);
  EXPECT_EQ(provider->rewardedPlacementId, "rewardedVideo");
  EXPECT_EQ(provider->simplePlacementId, "video");
  // Load's ten frames cover the initialization; the banner load follows it and gets another
  // second.
  Seconds(1);
  EXPECT_TRUE(provider->bannerIsLoaded);
  EXPECT_EQ(Advertisement::Banner::Position(), PellorAds::BannerPosition::BottomCenter);
  EXPECT_TRUE(provider->RewardedReady());
}

TEST_F(ProviderTest, FailedInitializationIsLoggedAndNoBannerIsEverLoaded) {
  // Must come before Load, whose frames already run the initialization.
  SetAds(AdsMode::NoInit, 2);
  Load();
  Seconds(3);
  EXPECT_TRUE(logs.Contains("Pellor Ads initialization failed : InvalidArgument - "));
  EXPECT_FALSE(provider->pellorAdsIsInitialized);
  EXPECT_FALSE(provider->bannerIsLoaded);
}

TEST_F(ProviderTest, AShowPausesTheGameAndReportsOnceAtItsEnd) {
  Load();
  std::vector<bool> pauses;
  // The handler writes to the local pauses while the signal is reached through a static call and
  // outlives the test, so it has to be unsubscribed at the end.
  engine::Connection c = AdShowPause::Changed().SubscribeUnowned([&](bool p) { pauses.push_back(p); });
  std::vector<AdResult> results;
  provider->ShowRewardedAd([&](AdResult r) { results.push_back(r); });
  // No frame has run since the call, so the pause must start inside ShowRewardedAd.
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(TAMRIK::MetaBrisal::IsShowingAd());
  Seconds(1);
  EXPECT_TRUE(results.empty());
  // The two waits make 61 + 91 = 152 frames, about 2.53 s, just past the 2 s show.
  Seconds(1.5f);
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(Advertisement::ListenerCount(), 0);
  Seconds(8);  // past the time-out: nothing more
  EXPECT_EQ(results.size(), 1u);
  AdShowPause::Changed().Unsubscribe(c);
}

TEST_F(ProviderTest, EachOutcomeOfTheNetworkBecomesOneResult) {
  // A show that fails and an error from the network are different reports but give the caller the
  // same Failed.
  const std::pair<AdsMode, AdResult> cases[] = {{AdsMode::Finished, AdResult::Finished},
                                                {AdsMode::Skipped, AdResult::Skipped},
                                                {AdsMode::Failed, AdResult::Failed},
                                                {AdsMode::Error, AdResult::Failed}};
  for (const auto& [mode, expected] : cases) {
    SCOPED_TRACE(PellorAds::AdsModeName(mode));
    // Dropping the engine makes Load build a new one and fetch a new provider, so no case inherits
    // state from the one before.
    loop.reset();
    SetAds(mode, 1);
    Load();
    std::vector<AdResult> results;
    provider->ShowInterstitialAd([&](AdResult r) { results.push_back(r); });
    // Eight seconds cover the 1 s show and also its time-out at 1 + 4 = 5 s, so a second result
    // from the time-out would be caught.
    Seconds(8);
    EXPECT_EQ(results, std::vector<AdResult>{expected});
    EXPECT_FALSE(AdShowPause::IsPaused());
  }
  EXPECT_TRUE(logs.Contains("Pellor Ads Error : "));
}

TEST_F(ProviderTest, AShowThatNeverReportsEndsFailedAtItsTimeOutAndLaterReportsAreIgnored) {
  SetAds(AdsMode::Never, 2);
  Load();
  std::vector<AdResult> results;
  provider->ShowRewardedAd([&](AdResult r) { results.push_back(r); });
  Seconds(5.5f);  // length 2 + margin 4
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(AdShowPause::IsPaused());
  // The 331 frames before reach about 5.52 s, short of the 6 s limit; these 61 bring the total to
  // about 6.53 s.
  Seconds(1);
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
  EXPECT_FALSE(AdShowPause::IsPaused());
  EXPECT_EQ(Advertisement::ListenerCount(), 0) << "the lost show's listener is removed";
  EXPECT_TRUE(logs.Contains("did not report within 6 s"));

  // The next show's report reaches only the next show's callback.
  SetAds(AdsMode::Finished, 1);
  Advertisement::Initialize("4512873", false, false, nullptr);
  Seconds(0.2f);
  std::vector<AdResult> next;
  // The provider is the same one whose last show timed out, so nothing of that show may be left to
  // answer this one.
  provider->ShowRewardedAd([&](AdResult r) { next.push_back(r); });
  Seconds(2);
  EXPECT_EQ(next, std::vector<AdResult>{AdResult::Finished});
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(ProviderTest, TwoBannerRequestsBeforeLoadingShowItTwiceAndAHideDoesNotStopThem) {
  Load();
  provider->ShowBanner();
  provider->ShowBanner();
  // Each request above waits for the load by itself, hence two log lines below. The hide comes
  // while both still wait and cancels neither, so the banner ends up shown.
  provider->HideBanner();
  Seconds(2);
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Waiting for show banner banner"), 2);
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "TamrikBrisal : Banner ready"), 2);
  EXPECT_TRUE(Advertisement::Banner::IsShown());
}

TEST_F(ProviderTest, ABannerLoadErrorLeavesItHidden) {
  SetAds(AdsMode::Unavailable, 2);
  Load();
  provider->ShowBanner();
  Seconds(3);
  EXPECT_TRUE(logs.Contains("TamrikBrisal : Banner Error: "));
  EXPECT_FALSE(provider->bannerIsLoaded);
  // The request made before the error must not show a banner that never loaded.
  EXPECT_FALSE(Advertisement::Banner::IsShown());
}

}  // namespace
