// The rating page lookup: the running platform's first entry is opened through the address
// service; a platform without an entry, or a scene without a manager, gives its error line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Url.h"
#include "support/LogCapture.h"
#include "toolkit/rating/RatingManager.h"

using TAMRIK::PellorToolkit::RatingConf;
using TAMRIK::PellorToolkit::RatingManager;
using testsupport::LogCapture;

namespace {

// Compared with the logged line, so a change to the manager's wording has to be made here as well.
const char* kNoConf = "OpenRating called but no conf defined for current platform.";

struct Rating : ::testing::Test {
  engine::Engine engine;
  RatingConf conf;
  std::vector<std::string> opened;
  // Read while the fixture is constructed, before a test body can change the platform. The setting
  // is global, and TearDown puts this value back.
  engine::RuntimePlatform platformBefore = engine::Application::platform();

  void SetUp() override {
    // Replaces the real opening of pages: the address is recorded and success reported, so no
    // browser starts during the tests.
    engine::Url::SetOpener([this](const std::string& a) {
      opened.push_back(a);
      return true;
    });
  }
  void TearDown() override {
    // The opener holds a pointer to this fixture and must be removed before the fixture is
    // destroyed, or a later call would write into a dead object.
    engine::Url::SetOpener(nullptr);
    engine::Application::SetPlatform(platformBefore);
  }
  // The manager refers to the fixture's conf instead of owning one, and the scene owns the
  // manager. Every call adds another manager, so a test calls this once.
  RatingManager& Manager() {
    auto& m = engine.scene().CreateGameObject("rating").AddComponent<RatingManager>();
    m.conf = engine::Ref<RatingConf>(&conf);
    return m;
  }
};

}  // namespace

TEST_F(Rating, OpensTheFirstEntryOfTheRunningPlatform) {
  // The iPhone entry stands first, so the Android case fails if the lookup ignores the platform.
  // The two Android entries have different addresses to show which one wins.
  conf.platformsConf = {{RatingManager::kIPhone, "https://ios.example/rate"},
                        {RatingManager::kAndroid, "https://android.example/first"},
                        {RatingManager::kAndroid, "https://android.example/second"}};
  RatingManager& manager = Manager();
  struct Case {
    engine::RuntimePlatform platform;
    bool found;
    std::string url;
  };
  for (const Case& c : {Case{engine::RuntimePlatform::Android, true, "https://android.example/first"},
                        Case{engine::RuntimePlatform::IPhone, true, "https://ios.example/rate"},
                        Case{engine::RuntimePlatform::Desktop, false, ""}}) {
    // The capture and the list of opened addresses start fresh for each platform, so the counts
    // below belong to one call.
    LogCapture logs;
    opened.clear();
    engine::Application::SetPlatform(c.platform);
    EXPECT_EQ(manager.OpenRating(), c.found) << c.url;
    EXPECT_EQ(opened, c.found ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, kNoConf), c.found ? 0 : 1);
  }
}

TEST_F(Rating, AnEntryThatIsNotHttpsIsFoundButNotOpened) {
  conf.platformsConf = {{RatingManager::kAndroid, "http://android.example/rate"}};
  RatingManager& manager = Manager();
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  LogCapture logs;
  // The result tells whether an entry exists for the platform, not whether its page was opened: it
  // is true here although the opener is never reached.
  EXPECT_TRUE(manager.OpenRating());
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Warning), 1) << "the address service refuses it";
}

TEST_F(Rating, TryOpenRatingWithoutAManagerLogsItsErrorAndWithOneOpens) {
  {
    LogCapture logs;
    // No manager has been created in this test yet. The inner scope keeps this capture apart from
    // the successful call further down.
    RatingManager::TryOpenRating();
    EXPECT_EQ(
        logs.Count(engine::LogLevel::Error, "TryOpenRating but there is not RatingManager instance in the scene."), 1);
  }
  conf.platformsConf = {{RatingManager::kAndroid, "https://android.example/rate"}};
  // The returned reference is not needed, since the static TryOpenRating has to find the manager
  // by itself, without a frame having run.
  Manager();
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  RatingManager::TryOpenRating();
  EXPECT_EQ(opened, std::vector<std::string>{"https://android.example/rate"});
}
