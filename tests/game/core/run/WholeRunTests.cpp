// Whole runs through the game scene, as a player gets them: turns, a won run saved to disk, a
// lost run and its retry, and the revive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunScene.h"
#include "game/core/obstacles/MovingPlatforme.h"

using namespace runtest;

namespace {

// A game scene over content that the test prepares. The order matters: fill the content, call
// Build, attach listeners, then StartRun. The core pointer is null until Build has run.
struct PlayWorld : RunWorld {
  GameScene g;
  CoreController* core = nullptr;

  void Build() {
    g = BuildGame(engine, content);
    core = g.core;
  }
  /// The first frame warms up the saved level; then the menu's start action.
  void StartRun() {
    Frames(1);
    core->Go();
  }
  GameStateType* State() const { return core->GameStateMachine.CurrentState(); }
  // Either ending stops the wait, so a true result does not say which one came. Callers check
  // State() next, or a lost run could pass for a won one.
  bool RunToTheEnd() {
    return RunUntil([&] { return State() == core->GS_WON || State() == core->GS_GAME_OVER; });
  }
};

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << what;
  EXPECT_NEAR(actual.y, expected.y, eps) << what;
  EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

}  // namespace

TEST(WholeRun, ARightThenLeftPairOfTurnsEndsHeadingAlongZ) {
  PlayWorld w;
  w.content.ForceLevel({w.content.def.GroundRight, w.content.def.SafeZoneAfterTurn, w.content.def.GroundLeft});
  w.Build();
  w.StartRun();
  Player& runner = *w.core->CurrentPlayer();
  // Seeded with the starting direction, so that back() is valid at the first check and the start
  // counts as the first entry.
  std::vector<Vec3> directions{runner._movePos};
  ASSERT_TRUE(w.RunUntil([&] {
    // A direction is stored when it differs from the last one stored, so a stretch of many frames
    // on one heading leaves a single entry.
    if (runner._movePos != directions.back()) directions.push_back(runner._movePos);
    return w.State() == w.core->GS_WON;
  }));

  // The right turn takes the heading from +z to +x and the left turn takes it back to +z. Exact
  // equality holds the turns to clean axis directions, with no rounding left over.
  EXPECT_EQ(directions, (std::vector<Vec3>{{0, 0, 1}, {1, 0, 0}, {0, 0, 1}}));
  EXPECT_EQ(runner._movePos, (Vec3{0, 0, 1}));
  EXPECT_NEAR(Yaw(runner.transform().rotation()), 0, 0.5f);
  EXPECT_FALSE(runner._isTurn);
  // Won in the final section, which the two turns moved sideways by their exits and the safe zone.
  const Section& final = *w.core->CurrentLevel().back();
  EXPECT_NEAR(runner.transform().position().x, final.transform().position().x, 0.05f);
  EXPECT_NEAR(final.transform().position().x, 5 + kTileLength + 5, 1e-3f);
  EXPECT_TRUE(runner.Win());
}

TEST(WholeRun, AWonRunIsLoggedAndTheNextLevelIsSaved) {
  PlayWorld w;
  Section& collect = w.content.Straight({.name = "Collect", .targets = {2, 4}});
  w.content.ForceLevel({&collect});
  w.Build();
  int cleared = 0;
  w.g.app->onLevelCleared.AddListenerUnowned([&] { ++cleared; });
  w.StartRun();
  ASSERT_TRUE(w.RunToTheEnd());
  ASSERT_EQ(w.State(), w.core->GS_WON);

  EXPECT_EQ(w.logs.Count(engine::LogLevel::Info, "VICTORY"), 1);
  EXPECT_EQ(w.logs.Count(engine::LogLevel::Info, "GAME OVER"), 0);
  EXPECT_EQ(w.logs.Count(engine::LogLevel::Info, "Enter Game"), 2) << "the start, and back after the section steps";
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(w.g.score->Score(), 2);
  EXPECT_EQ(w.g.app->GetPlayerLevel(), 1);
  // Coins were stored first (at the first target), then the level, then the best score.
  EXPECT_EQ(w.data.SavedFile(), R"({"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""},{"type":10,"id":""}],)"
                                R"("values":[2,1,2]},"vibrationEnabled":true,"audioEnabled":true})");
  // The completed section was the one of the targets, and its transition removed it.
  EXPECT_EQ(w.core->CurrentSectionIndex(), 1);
  // Slot 0 is the initial section and slot 1 the forced one. The list keeps the slot of a removed
  // section, but its reference tests false.
  EXPECT_FALSE(w.core->CurrentLevel()[1]);

  w.g.app->Quit();
  EXPECT_EQ(w.core->CurrentLevelIdx, 1);
}

TEST(WholeRun, ALostRunKeepsItsScoreAsBestAndARetryReplaysTheSameSections) {
  PlayWorld w;
  // The four sections differ in name alone, so the result is the same whichever is drawn first:
  // targets at 3 and 5 are collected, the obstacle at 8 ends the run, and the target at 12 is not
  // reached. The names are what lets the retry be compared with the first run.
  SectionList deadly;
  for (const char* name : {"DeadlyA", "DeadlyB", "DeadlyC", "DeadlyD"})
    deadly.push_back(w.content.Straight({.name = name, .targets = {3, 5, 12}, .obstacles = {8}}));
  w.content.DrawLevelFrom(deadly, 2);
  w.Build();
  int bestChanged = 0, exited = 0;
  w.g.app->onBestScoreChanged.AddListenerUnowned([&] { ++bestChanged; });
  w.g.app->onGameExited.AddListenerUnowned([&] { ++exited; });
  w.StartRun();
  // Kept as strings, taken before the retry warms the level up again, so the comparison does not
  // depend on the list still being the same one.
  const std::vector<std::string> sections = Names(w.core->CurrentLevelPrefabs());
  ASSERT_TRUE(w.RunToTheEnd());
  ASSERT_EQ(w.State(), w.core->GS_GAME_OVER);

  EXPECT_EQ(w.logs.Count(engine::LogLevel::Info, "GAME OVER"), 1);
  EXPECT_EQ(w.g.score->Score(), 2) << "the two targets before the obstacle";
  EXPECT_EQ(w.g.app->GetBestScore(), 2);
  EXPECT_EQ(w.g.app->GetCurrencies(), 2);
  EXPECT_EQ(w.g.app->GetPlayerLevel(), 0);
  EXPECT_EQ(bestChanged, 1);

  // The game-over screen's retry.
  const auto generator = w.core->LevelRandom().SaveState();
  w.core->ReviveDone = false;
  w.g.app->Quit();
  EXPECT_EQ(exited, 2);
  EXPECT_EQ(w.State(), w.core->GS_WARMUP);
  EXPECT_EQ(Names(w.core->CurrentLevelPrefabs()), sections);
  // Equal names alone could come from a lucky second draw; an unchanged generator state shows that
  // no random number was used.
  EXPECT_EQ(w.core->LevelRandom().SaveState(), generator) << "replayed, not drawn again";
  EXPECT_EQ(w.g.score->Score(), 0);

  w.Frames(1);
  w.core->Go();
  ASSERT_TRUE(w.RunToTheEnd());
  EXPECT_EQ(w.State(), w.core->GS_GAME_OVER);
  EXPECT_EQ(w.g.app->GetBestScore(), 2);
  EXPECT_EQ(bestChanged, 1) << "the same score again is no new best";
  EXPECT_EQ(w.g.app->GetCurrencies(), 4) << "coins add up over runs";
}

TEST(WholeRun, AReviveRebuildsTheRunWithANewRunnerStandingAtTheLastStartMarker) {
  struct Case {
    bool marker;
    Vec3 expected;
    const char* what;
  };
  // The deadly section follows the two-tile initial section; its marker stands 0.5 in, 1 up.
  const Case cases[] = {{true, {0, 1, 2 * kTileLength + kMarkerZ}, "at the marker"},
                        {false, {0, 0, 0}, "no marker passed: the origin"}};
  for (const Case& c : cases) {
    PlayWorld w;
    w.content.ForceLevel({w.content.Straight({.name = "Deadly", .startMarker = c.marker, .obstacles = {6}})});
    w.Build();
    w.StartRun();
    ASSERT_TRUE(w.RunToTheEnd()) << c.what;
    ASSERT_EQ(w.State(), w.core->GS_GAME_OVER) << c.what;
    // Held as a Ref rather than a plain pointer, because the test asks later whether the dead
    // runner is gone, and a Ref to a destroyed object tests false.
    Ref<Player> dead = w.core->CurrentPlayer();
    // Rotation and direction are copied before the revive, since the new runner must take them
    // over and the dead one is destroyed soon after.
    const Quat deadRotation = dead->transform().rotation();
    const Vec3 deadDirection = dead->_movePos;

    std::vector<std::string> events;
    // Attached after the game over, so that the warmup and start of the first run stay out of the
    // list and the order seen is that of the revive alone.
    w.core->onWarmup.AddListenerUnowned([&] { events.push_back("warmup"); });
    w.core->onGameStarted.AddListenerUnowned([&] { events.push_back("started"); });
    w.core->onRevive.AddListenerUnowned([&] { events.push_back("revive"); });
    ASSERT_TRUE(w.core->CanRevive());
    w.core->Revive();

    EXPECT_EQ(events, (std::vector<std::string>{"warmup", "started", "revive"})) << c.what;
    Player& runner = *w.core->CurrentPlayer();
    EXPECT_NE(&runner, dead.Get()) << c.what;
    ExpectNear(runner.transform().position(), c.expected, c.what);
    EXPECT_EQ(runner.transform().rotation(), deadRotation) << c.what;
    EXPECT_EQ(runner._movePos, deadDirection) << c.what;
    // The run counts as started while its runner does not: the state machine is already in
    // GS_STARTED, but the runner stands until Go is called.
    EXPECT_FALSE(runner.Started()) << c.what;
    EXPECT_EQ(w.State(), w.core->GS_STARTED) << c.what;
    EXPECT_TRUE(w.core->ReviveDone) << c.what;
    EXPECT_FALSE(w.core->CanRevive()) << c.what;
    // Compared exactly, without a tolerance: a rig that merely trailed towards the new runner
    // would still be some way off here.
    EXPECT_EQ(w.g.cam->transform().position(), runner.transform().position()) << c.what << ": camera snapped";

    // Half a second is long enough for a runner set going by mistake to leave the marker, and for
    // the dead one to be destroyed.
    w.Seconds(0.5f);
    EXPECT_FALSE(dead) << c.what;
    ExpectNear(runner.transform().position(), c.expected, std::string(c.what) + ", still standing");

    // The menu shown on revive starts it again.
    w.core->Go();
    w.Seconds(0.2f);
    EXPECT_TRUE(runner.Started()) << c.what;
    // More than one unit in 0.2 seconds means an average above 5 units a second, well beyond the
    // tolerance used for standing still.
    EXPECT_GT(runner.transform().position().z, c.expected.z + 1) << c.what;
  }
}

TEST(WholeRun, TheObstacleControllerOfARevivedRunListsOnlyTheNewLevelsPlatforms) {
  PlayWorld w;
  Section& deadly = w.content.Straight({.name = "Deadly", .obstacles = {6}});
  // The bar is a child of the section template, so each level built from it brings its own
  // platform. At z = 12 it lies behind the obstacle at 6, which ends the run first.
  GameObject& bar = w.content.templates.CreateGameObject("Bar", &deadly.transform());
  bar.transform().SetLocalPosition({0, 1, 12});
  bar.AddComponent<MovingPlatforme>();
  w.content.ForceLevel({&deadly});
  w.Build();
  w.StartRun();
  ASSERT_TRUE(w.RunToTheEnd());
  ASSERT_EQ(w.State(), w.core->GS_GAME_OVER);

  // The revive rebuilds the level and starts the run in one go: the old level is still
  // waiting for its destruction when the obstacle controller lists the platforms.
  w.core->Revive();
  // A reference to the controller's own list, not a copy, so the check after the next frame sees
  // its state at that time.
  const auto& listed = w.g.obstacles->listMovingPlatform;
  // Old and new level each hold a platform at this moment; a search that took in both would list
  // two.
  ASSERT_EQ(listed.size(), 1u);
  ASSERT_TRUE(listed[0]);
  EXPECT_EQ(listed[0]->gameObject().GetComponentInParent<Section>(), w.core->CurrentLevel()[1].Get())
      << "the new level's platform";
  // Stepping a frame lets the pending destruction happen. A platform of the old level would test
  // false afterwards, even if it had looked valid right after the revive.
  w.Frames(1);
  ASSERT_TRUE(listed[0]) << "the listed platform outlives the frame";
  EXPECT_EQ(listed[0]->gameObject().GetComponentInParent<Section>(), w.core->CurrentLevel()[1].Get());
}
