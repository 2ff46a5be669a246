// The advertising stand-in as its callers see it: late initialization reports, readiness, the
// reports every show listener receives for each outcome, and the banner's load and show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "sdks/ads/Advertisement.h"
#include "support/LogCapture.h"

using PellorAds::AdsMode;
using PellorAds::Advertisement;
using PellorAds::ShowResult;

namespace {

struct RecordingInit : PellorAds::IInitializationListener {
  int complete = 0;
  std::vector<std::string> failures;
  void OnInitializationComplete() override { ++complete; }
  // Joins the error's name and its message with " - ", so a test can check the name as a prefix
  // and leave the message free.
  void OnInitializationFailed(PellorAds::InitializationError e, const std::string& m) override {
    failures.push_back(std::string(PellorAds::InitializationErrorName(e)) + " - " + m);
  }
};

// The result is written as its number: 0 for finished, 1 for skipped and 2 for failed, as the
// table of modes below expects. An error's text is dropped, so tests compare only that an error
// came and in what order.
struct RecordingShow : PellorAds::IShowListener {
  std::vector<std::string> reports;
  void OnAdReady(const std::string& p) override { reports.push_back("ready " + p); }
  void OnShowStarted(const std::string& p) override { reports.push_back("start " + p); }
  void OnAdError(const std::string&) override { reports.push_back("error"); }
  void OnShowFinished(const std::string& p, ShowResult r) override {
    reports.push_back("finish " + p + " " + std::to_string(static_cast<int>(r)));
  }
};

class AdvertisementTest : public ::testing::Test {
 protected:
  // By default shows finish, and they last two seconds, which is 120 of the frames stepped below.
  void SetUp() override { Configure(AdsMode::Finished, 2); }
  void Configure(AdsMode mode, float seconds) {
    PellorAds::AdsStandInSettings s;
    s.mode = mode;
    s.showSeconds = seconds;
    Advertisement::Configure(s);
  }
  // On the newest engine: a case may start a session of its own.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Current().Step(1.0f / 60);
  }
  // The five frames let the report arrive, so a test can go on as soon as this returns. Whether it
  // succeeded depends on the configured mode.
  void Initialize() {
    Advertisement::Initialize("1234", false, false, &init);
    Frames(5);
  }

  testsupport::LogCapture logs;
  engine::Engine engine;
  RecordingInit init;
};

TEST_F(AdvertisementTest, InitializationCompletesFramesLaterNotInsideTheCall) {
  Advertisement::Initialize("1234", true, false, &init);
  EXPECT_EQ(init.complete, 0);
  EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
  Frames(5);
  EXPECT_EQ(init.complete, 1);
  EXPECT_TRUE(Advertisement::IsInitialized());
  EXPECT_TRUE(Advertisement::IsReady("rewardedVideo"));
  EXPECT_FALSE(Advertisement::IsReady(""));
}

TEST_F(AdvertisementTest, InitializationFailsWithACodeAndAMessage) {
  Configure(AdsMode::NoInit, 2);
  Initialize();
  EXPECT_EQ(init.complete, 0);
  ASSERT_EQ(init.failures.size(), 1u);
  // rfind from position 0 can match only at the very start, so this is a test for the prefix.
  EXPECT_EQ(init.failures[0].rfind("InvalidArgument - ", 0), 0u);
  EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
}

TEST_F(AdvertisementTest, AnEmptyGameIdIsRefused) {
  Advertisement::Initialize("", false, false, &init);
  Frames(5);
  EXPECT_EQ(init.failures.size(), 1u);
  EXPECT_FALSE(Advertisement::IsInitialized());
}

TEST_F(AdvertisementTest, UnavailableNetworkIsNeverReady) {
  Configure(AdsMode::Unavailable, 2);
  Initialize();
  // Unlike NoInit, this mode lets initialization complete; only the readiness of a placement is
  // withheld.
  EXPECT_EQ(init.complete, 1);
  EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
}

TEST_F(AdvertisementTest, EachModeReportsToEveryListenerAfterTheShowsLength) {
  struct Case {
    AdsMode mode;
    std::string last;
  };
  const Case cases[] = {{AdsMode::Finished, "finish rewardedVideo 0"},
                        {AdsMode::Skipped, "finish rewardedVideo 1"},
                        {AdsMode::Failed, "finish rewardedVideo 2"},
                        {AdsMode::Error, "error"},
                        {AdsMode::Never, "start rewardedVideo"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(PellorAds::AdsModeName(c.mode));
    engine::EngineContext::Scope session;  // the network starts uninitialized
    // Becomes the current engine, so Frames steps this one and not the fixture's own.
    engine::Engine sessionEngine;
    Configure(c.mode, 2);
    Initialize();
    auto a = std::make_shared<RecordingShow>();
    auto b = std::make_shared<RecordingShow>();
    Advertisement::AddListener(a);
    Advertisement::AddListener(b);
    Advertisement::Show("rewardedVideo");
    EXPECT_TRUE(Advertisement::IsShowing());
    EXPECT_FALSE(Advertisement::IsReady("rewardedVideo")) << "one show at a time";
    Frames(60);  // one second: started, not over
    ASSERT_EQ(a->reports, std::vector<std::string>{"start rewardedVideo"});
    // With the 60 frames before, this makes 130, about 2.17 s, just past the show's two seconds.
    Frames(70);
    EXPECT_EQ(a->reports.back(), c.last);
    // Both listeners must hear the same reports in the same order.
    EXPECT_EQ(a->reports, b->reports);
    EXPECT_FALSE(Advertisement::IsShowing());
    EXPECT_EQ(a->reports.size(), c.mode == AdsMode::Never ? 1u : 2u);
  }
}

TEST_F(AdvertisementTest, TheShowRunsOnRealTimeWhileTheGameIsPaused) {
  Initialize();
  auto a = std::make_shared<RecordingShow>();
  Advertisement::AddListener(a);
  // Real time still passes at scale 0: the 130 frames below outlast the two-second show, which
  // would never end on the game's clock.
  engine::Time::SetTimeScale(0);
  Advertisement::Show("rewardedVideo");
  Frames(130);
  EXPECT_EQ(a->reports.back(), "finish rewardedVideo 0");
}

TEST_F(AdvertisementTest, AShowThatCannotStartReportsAnError) {
  auto a = std::make_shared<RecordingShow>();
  Advertisement::AddListener(a);
  Advertisement::Show("rewardedVideo");  // not initialized
  EXPECT_TRUE(a->reports.empty()) << "reports never arrive inside the call";
  Frames(1);
  EXPECT_EQ(a->reports, std::vector<std::string>{"error"});
}

TEST_F(AdvertisementTest, ARemovedListenerHearsNothingMore) {
  Initialize();
  auto a = std::make_shared<RecordingShow>();
  Advertisement::AddListener(a);
  // Removal goes by the raw pointer. The test keeps its own shared pointer, so the records can
  // still be read afterwards.
  Advertisement::RemoveListener(a.get());
  EXPECT_EQ(Advertisement::ListenerCount(), 0);
  Advertisement::Show("video");
  // Well past the end of a two-second show, so both a start and a finish would have been heard.
  Frames(200);
  EXPECT_TRUE(a->reports.empty());
}

TEST_F(AdvertisementTest, BannerLoadsAfterInitializationAndHidesWithoutUnloading) {
  int loaded = 0;
  std::vector<std::string> errors;
  // The callbacks write to the locals above by reference, so those must live as long as frames can
  // deliver a report. The same options serve both loads.
  PellorAds::BannerLoadOptions options{[&] { ++loaded; }, [&](const std::string& e) { errors.push_back(e); }};
  Advertisement::Banner::Load("banner", options);
  Frames(5);
  // A load before initialization is answered with an error and is not kept for later: the banner
  // has to be loaded again below.
  EXPECT_EQ(errors.size(), 1u) << "not initialized yet";
  Initialize();
  Advertisement::Banner::SetPosition(PellorAds::BannerPosition::BottomCenter);
  Advertisement::Banner::Load("banner", options);
  Frames(5);
  EXPECT_EQ(loaded, 1);
  Advertisement::Banner::Show("banner");
  EXPECT_TRUE(Advertisement::Banner::IsShown());
  Advertisement::Banner::Hide(false);
  EXPECT_FALSE(Advertisement::Banner::IsShown());
  // No second load comes before this show, so it can succeed only if the hide kept the banner.
  Advertisement::Banner::Show("banner");
  EXPECT_TRUE(Advertisement::Banner::IsShown()) << "still loaded after a hide without destroy";
}

TEST(AdsStandInSettings, ModesParseByTheirCommandLineNames) {
  // Each name is parsed to a mode and turned back, so the two functions must agree on every name
  // listed.
  for (const char* name : {"finished", "skipped", "failed", "error", "never", "unavailable", "noinit"}) {
    auto mode = PellorAds::ParseAdsMode(name);
    // An assertion, because the mode is dereferenced on the next line.
    ASSERT_TRUE(mode) << name;
    EXPECT_STREQ(PellorAds::AdsModeName(*mode), name);
  }
  // Names are matched with their case: "finished" is a mode and "Finished" is not.
  EXPECT_FALSE(PellorAds::ParseAdsMode("Finished"));
  EXPECT_FALSE(PellorAds::ParseAdsMode(""));
}

}  // namespace
