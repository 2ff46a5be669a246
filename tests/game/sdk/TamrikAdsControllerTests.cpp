// The ads controller's guards, the interstitial capping counters and the show listener's one
// result per show.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/sdk/TamrikAdsController.h"
#include "game/sdk/TamrikAdsFrequenciesManager.h"
#include "game/sdk/TamrikAdsListener.h"
#include "sdks/ads/Advertisement.h"
#include "support/LogCapture.h"

using namespace TAMRIK::TamrikBrisal;
using namespace TAMRIK::TamrikBrisal::Ads;

namespace {

class NotReadyProvider : public TamrikIAdsProvider {
 public:
  bool InterstitialReady() override { return false; }
  // Drops the callback and only counts, so a controller that got this far would leave a result
  // missing as well as raise shows.
  void ShowInterstitialAd(AdCallback) override { ++shows; }
  bool RewardedReady() override { return false; }
  void ShowRewardedAd(AdCallback) override { ++shows; }
  int shows = 0;
};

struct ControllerTest : ::testing::Test {
  testsupport::LogCapture logs;
  engine::Engine loop;
  // Built from loop, so loop has to be declared above it.
  TamrikAdsController& controller = loop.scene().CreateGameObject("Ads").AddComponent<TamrikAdsController>();
};

TEST_F(ControllerTest, WithoutAProviderEveryCallFailsAtOnceWithTheError) {
  std::vector<AdResult> results;
  controller.ShowRewardedAd([&](AdResult r) { results.push_back(r); });
  controller.ShowVideoAd([&](AdResult r) { results.push_back(r); });
  // No frame has been stepped, so both results must have come from inside the calls themselves.
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));
  EXPECT_FALSE(controller.RewardedVideoReady());
  EXPECT_FALSE(controller.BannerReady());
  controller.ShowBanner();  // logs instead of reaching for a missing provider
  controller.HideBanner();
  // Two shows, two readiness questions and two banner calls make six, one error line for each.
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, "No video provider defined"), 6);
}

TEST_F(ControllerTest, AnAdThatIsNotReadyFailsAtOnceWithoutReachingTheProvider) {
  auto& provider = controller.gameObject().AddComponent<NotReadyProvider>();
  controller.provider = &provider;
  std::vector<AdResult> results;
  controller.ShowRewardedAd([&](AdResult r) { results.push_back(r); });
  controller.ShowVideoAd([&](AdResult r) { results.push_back(r); });
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));
  EXPECT_EQ(provider.shows, 0);
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Rewarded ad provider not ready"), 1);
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Interstitial ad provider not ready"), 1);
  // An ad that is not ready is logged as information; errors are kept for a missing provider.
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Error), 0);
}

struct FrequencyTest : ::testing::Test {
  void SetUp() override {
    def.maxNoAdsGames = 2;
    def.minDelayBetweenAds = 60;
    // The definition is attached before the first Step because that frame starts the counters.
    manager.tamrikBrisalDef = &def;
    loop.Step(1.0f / 60);  // first frame: counters start
  }
  // Moves the clock without running a frame, so a 60 s delay needs no 3600 steps and can be tested
  // on either side of its limit.
  void At(double t) { engine::Time::Mutable().time = t; }
  engine::Engine loop;
  TamrikBrisalDef def;
  TamrikAdsFrequenciesManager& manager =
      loop.scene().CreateGameObject("Freq").AddComponent<TamrikAdsFrequenciesManager>();
};

TEST_F(FrequencyTest, AnInterstitialWaitsForTwoRunsOrSixtySeconds) {
  const float start = manager.timeSinceLastAd;
  EXPECT_FALSE(manager.CanShowInterstitial());
  manager.UpdateNoAdsGamesNumber();
  EXPECT_FALSE(manager.CanShowInterstitial());
  manager.UpdateNoAdsGamesNumber();
  EXPECT_TRUE(manager.CanShowInterstitial()) << "two runs, however little time";

  manager.AdsSeen();
  EXPECT_EQ(manager.currentNoAdsGames, 0);
  // The value is used as the clock time of the last ad, not as a duration: with a delay of 60,
  // seen + 59.5 is still too early and seen + 60.0 is allowed, with the run count at 0 both times.
  const float seen = manager.timeSinceLastAd;
  EXPECT_GE(seen, start);
  At(seen + 59.5);
  EXPECT_FALSE(manager.CanShowInterstitial());
  At(seen + 60.0);
  EXPECT_TRUE(manager.CanShowInterstitial()) << "exactly the delay is enough";
}

TEST_F(FrequencyTest, NoRunsRequiredMeansAlwaysAllowed) {
  // Changed after the counters started, so the test also needs the limit to be read from the
  // definition when the question is asked. Zero runs then meet a limit of zero at once.
  def.maxNoAdsGames = 0;
  EXPECT_TRUE(manager.CanShowInterstitial());
}

struct ListenerTest : ::testing::Test {
  testsupport::LogCapture logs;
};

TEST_F(ListenerTest, ReportsMapToOneResultAndTheListenerLeaves) {
  std::vector<AdResult> results;
  // Create also registers the listener with the network, hence the count of 1 below.
  auto listener = TamrikAdsListener::Create([&](AdResult r) { results.push_back(r); });
  EXPECT_EQ(PellorAds::Advertisement::ListenerCount(), 1);
  listener->OnShowStarted("rewardedVideo");
  listener->OnShowFinished("rewardedVideo", PellorAds::ShowResult::Skipped);
  // The first report wins: this second one must add nothing, although the test still holds the
  // listener and can call it after it has left.
  listener->OnShowFinished("rewardedVideo", PellorAds::ShowResult::Finished);
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Skipped});
  EXPECT_EQ(PellorAds::Advertisement::ListenerCount(), 0);

  auto failing = TamrikAdsListener::Create([&](AdResult r) { results.push_back(r); });
  failing->OnAdError("no fill");
  EXPECT_EQ(results.back(), AdResult::Failed);
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Pellor Ads Error : no fill"), 1);
}

TEST_F(ListenerTest, AListenerWithoutAReportTakesTheNextOneWhicheverShowItBelongsTo) {
  std::vector<AdResult> results;
  engine::Engine loop;
  // The returned handle is dropped, so the registration itself has to keep the listener alive
  // until a report comes.
  TamrikAdsListener::Create([&](AdResult r) { results.push_back(r); });
  PellorAds::Advertisement::Initialize("1", false, false, nullptr);
  for (int i = 0; i < 5; ++i) loop.Step(1.0f / 60);
  PellorAds::AdsStandInSettings s;
  s.showSeconds = 0.1f;
  PellorAds::Advertisement::Configure(s);
  // Show is called directly and nothing ties it to the listener, which takes the report all the
  // same. The 20 frames after it last a third of a second, longer than the 0.1 s show.
  PellorAds::Advertisement::Show("video");
  for (int i = 0; i < 20; ++i) loop.Step(1.0f / 60);
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
}

}  // namespace
