// The toolkit's ads layer: the fake video panel finishes and skips, the controller's logged
// checks, and the empty network provider that fails every show through the not-ready path.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/LogCapture.h"
#include "toolkit/ads/AdsController.h"
#include "toolkit/ads/FakeAdsProvider.h"
#include "toolkit/ads/PellorMonetV3AdsProvider.h"
#include "toolkit/ads/UIFakeVideoAd.h"

using namespace TAMRIK::PellorToolkit::Ads;

namespace {

// Runs AdsController with a fake provider, an empty one and none, collecting the AdResult of each
// callback in a list. With the fake provider a show activates the panel, engine steps move its
// time on, and Finish or Skip closes it and reports through the callback. A show that cannot start
// still calls back, with Failed. SetUp has to link panel, provider and controller before a test
// shows anything.
struct FakeAdsTest : ::testing::Test {
  void SetUp() override {
    panel.duration = 2;
    panel.finishButton = &button;
    // Hidden at first, so an active panel in a test means that a show opened it.
    panel.gameObject().SetActive(false);
    provider.fakeRewardedVideoAdObj = &panel;
    controller.provider = &provider;
  }
  void Seconds(float s) {
    // Runs whole frames and cuts off a fraction: Seconds(1) is 60 steps and Seconds(1.1f) is 66.
    for (int i = 0; i < static_cast<int>(s * 60); ++i) loop.Step(1.0f / 60);
  }
  testsupport::LogCapture logs;
  engine::Engine loop;
  engine::GameObject& root = loop.scene().CreateGameObject("Ads");
  AdsController& controller = root.AddComponent<AdsController>();
  FakeAdsProvider& provider = root.AddComponent<FakeAdsProvider>();
  engine::GameObject& panelObject = loop.scene().CreateGameObject("Panel");
  UIFakeVideoAd& panel = panelObject.AddComponent<UIFakeVideoAd>();
  engine::GameObject& button = loop.scene().CreateGameObject("Finish");
  std::vector<AdResult> results;
  AdCallback record = [this](AdResult r) { results.push_back(r); };
};

TEST_F(FakeAdsTest, AWatchedFakeVideoOffersFinishAtItsEndAndFinishes) {
  ASSERT_TRUE(controller.RewardedVideoReady());
  controller.ShowRewardedAd(record);
  EXPECT_TRUE(panelObject.activeSelf());
  Seconds(1);
  EXPECT_FALSE(button.activeSelf());
  // The first 60 frames cover half of the 2 second video. These 66 bring it to 2.1 seconds, just
  // past the end, where the button appears.
  Seconds(1.1f);
  EXPECT_TRUE(button.activeSelf());
  panel.Finish();
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
  EXPECT_FALSE(panelObject.activeSelf());
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "ShowRewardedAd"), 1);
}

TEST_F(FakeAdsTest, SkipWorksOnlyWhenAllowed) {
  controller.ShowRewardedAd(record);
  // Skipping is off unless canSkip is set. The refused call neither reports nor hides the panel,
  // so the same show can still be skipped below.
  panel.Skip();
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(panelObject.activeSelf());
  panel.canSkip = true;
  panel.Skip();
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Skipped});
  EXPECT_FALSE(panelObject.activeSelf());
}

TEST_F(FakeAdsTest, APanelHiddenByOtherMeansNeverCallsBack) {
  controller.ShowRewardedAd(record);
  panelObject.SetActive(false);
  // Three seconds is longer than the 2 second video, so reaching its end time does not report a
  // result either.
  Seconds(3);
  EXPECT_TRUE(results.empty());
}

TEST_F(FakeAdsTest, WithoutAnInterstitialPanelTheInterstitialFailsNotReady) {
  // SetUp links only the rewarded panel. The failure is reported inside this call, as no frame is
  // stepped before the check.
  controller.ShowVideoAd(record);
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Interstitial ad provider not ready"), 1);
  controller.ShowBanner();
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Banner ad provider not ready"), 1);
}

TEST(ToolkitAdsController, WithoutAProviderShowsFailAndReadinessIsQuietlyFalse) {
  testsupport::LogCapture logs;
  engine::Engine loop;
  auto& controller = loop.scene().CreateGameObject("Ads").AddComponent<AdsController>();
  std::vector<AdResult> results;
  controller.ShowRewardedAd([&](AdResult r) { results.push_back(r); });
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
  EXPECT_FALSE(controller.RewardedVideoReady());
  EXPECT_FALSE(controller.BannerReady());
  controller.ShowBanner();
  controller.HideBanner();
  // The three errors come from ShowRewardedAd, ShowBanner and HideBanner; the two readiness
  // questions log none.
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, "No video provider defined"), 3);
}

TEST(ToolkitAdsController, TheEmptyNetworkProviderFailsEveryShowAsNotReady) {
  testsupport::LogCapture logs;
  engine::Engine loop;
  engine::GameObject& go = loop.scene().CreateGameObject("Ads");
  auto& controller = go.AddComponent<AdsController>();
  controller.provider = &go.AddComponent<PellorMonetV3AdsProvider>();
  std::vector<AdResult> results;
  controller.ShowRewardedAd([&](AdResult r) { results.push_back(r); });
  controller.ShowVideoAd([&](AdResult r) { results.push_back(r); });
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));
  // A provider is set here, so each failure is logged as Info under its own ad type, not as the
  // missing provider error.
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Rewarded ad provider not ready"), 1);
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Interstitial ad provider not ready"), 1);
}

}  // namespace
