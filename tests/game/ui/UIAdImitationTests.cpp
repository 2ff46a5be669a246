// The stand-in's show drawn over the game: the imitation covers the screen while the show runs,
// offers skip after five seconds and close at the end, and reports either to the stand-in.
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "game/sdk/MetaBrisal.h"
#include "game/ui/ShippedScene.h"

using testsupport::ShippedScene;

namespace {

// The tests play a revive video over a lost run and end it in three ways: by skip, by close and by
// leaving it alone. The show lasts 8 seconds, longer than the 5 after which skip appears, so both
// buttons have their own time. With viewerCloses set, the end of the video does not end the show,
// which waits for the viewer or for its grace to run out. ReviveDone then tells whether the
// outcome was rewarded.
PellorAds::AdsStandInSettings ViewerShow() {
  PellorAds::AdsStandInSettings s;
  s.mode = PellorAds::AdsMode::Finished;
  s.showSeconds = 8;
  s.viewerCloses = true;
  return s;
}

// Start, lose, and take the revive offer's video.
void WatchReviveVideo(ShippedScene& g) {
  g.StartRun();
  g.Lose();
  g.Frames(2);
  ASSERT_TRUE(g.Shown("GameOver/Respawn"));
  g.Tap("GameOver/Respawn/ReviveButton");
  g.Frames(3);
}

}  // namespace

TEST(AdImitation, CoversTheGameAndOffersSkipAfterFiveSecondsWhichEndsWithoutReward) {
  ShippedScene g(ViewerShow());
  WatchReviveVideo(g);
  EXPECT_TRUE(g.Shown("AdImitation/Video"));
  EXPECT_FALSE(g.Shown("AdImitation/Video/SkipButton"));
  EXPECT_FALSE(g.Shown("AdImitation/Video/CloseButton"));
  engine::GameObject* behind = g.engine->scene().Find("GameUI/GameOver/Respawn/NoThanks");
  ASSERT_NE(behind, nullptr);
  EXPECT_FALSE(engine::EventSystem::Tap(*behind)) << "touches stay on the imitation";
  // Just past the 5 second mark and well before the end at 8, so skip is offered and close is not.
  g.Seconds(5.1f);
  EXPECT_TRUE(g.Shown("AdImitation/Video/SkipButton"));
  g.Tap("AdImitation/Video/SkipButton");
  g.Frames(3);
  EXPECT_FALSE(g.Shown("AdImitation/Video"));
  EXPECT_FALSE(TAMRIK::MetaBrisal::IsShowingAd());
  EXPECT_FALSE(g.core->ReviveDone) << "a skipped video gives no revive";
}

TEST(AdImitation, TheEndOffersCloseAndTheShowWaitsForItThenRewards) {
  ShippedScene g(ViewerShow());
  WatchReviveVideo(g);
  // 0.2 seconds past the length: close has replaced skip, and the show is still open.
  g.Seconds(8.2f);
  EXPECT_TRUE(g.Shown("AdImitation/Video/CloseButton"));
  EXPECT_FALSE(g.Shown("AdImitation/Video/SkipButton"));
  EXPECT_TRUE(TAMRIK::MetaBrisal::IsShowingAd()) << "the show waits for the viewer's close";
  g.Tap("AdImitation/Video/CloseButton");
  g.Frames(3);
  EXPECT_FALSE(g.Shown("AdImitation/Video"));
  EXPECT_TRUE(g.core->ReviveDone);
  EXPECT_TRUE(g.Shown("MainMenu"));
}

TEST(AdImitation, AShowLeftOpenClosesItselfAfterItsGrace) {
  ShippedScene g(ViewerShow());
  WatchReviveVideo(g);
  // The 8 seconds of video are followed by 5.3 with the close button left untouched.
  g.Seconds(8.0f + 5.3f);
  EXPECT_FALSE(TAMRIK::MetaBrisal::IsShowingAd());
  EXPECT_FALSE(g.Shown("AdImitation/Video"));
  EXPECT_TRUE(g.core->ReviveDone) << "the mode's outcome: watched to the end";
}
