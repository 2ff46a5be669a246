// The bridge between runs and saved progress: the first start, what won and lost runs change
// in the saved record and which events they raise, and the data reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/PowerSaving.h"
#include "engine/platform/Preferences.h"
#include "game/core/run/RunScene.h"

using namespace runtest;

namespace {

// The text of a record in which nothing has been counted yet. The tests compare whole files with
// it, so field order and spacing matter too.
constexpr const char* kInitialRecord =
    R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":true})";

/// A saved record with the level index, best score and coins, stored in that order.
std::string Record(std::int64_t level, int best, int coins) {
  // Keys and values are parallel lists: type 11 takes the level, 10 the best score and 0 the
  // coins. Record(2, 0, 0) thus ends in "values":[2,0,0].
  return R"({"inventory":{"keys":[{"type":11,"id":""},{"type":10,"id":""},{"type":0,"id":""}],"values":[)" +
         std::to_string(level) + "," + std::to_string(best) + "," + std::to_string(coins) +
         R"(]},"vibrationEnabled":true,"audioEnabled":true})";
}

// A world with the whole game in it and a counter for each event the tests watch. The listeners
// capture this, so a built world must stay where it is.
struct AppWorld : RunWorld {
  GameScene g;
  int exited = 0, levelCleared = 0, bestScoreChanged = 0, currenciesChanged = 0, levelChanged = 0, saves = 0;

  /// Builds the scene once the saved file (if any) is in place; nothing is loaded before the
  /// first frame.
  void Build() {
    // The listeners go on between building and the first frame, so what the first frame raises is
    // counted as well, such as the one exit a fresh start reports.
    g = BuildGame(engine, content);
    g.app->onGameExited.AddListenerUnowned([this] { ++exited; });
    g.app->onLevelCleared.AddListenerUnowned([this] { ++levelCleared; });
    g.app->onBestScoreChanged.AddListenerUnowned([this] { ++bestScoreChanged; });
    g.app->onCurrenciesChanged.AddListenerUnowned([this] { ++currenciesChanged; });
    g.app->onLevelChanged.AddListenerUnowned([this] { ++levelChanged; });
    g.saved->onStoredPlayerDataUpdated.AddListenerUnowned([this] { ++saves; });
  }
  /// The first frame warms up the saved level; then the menu's start action.
  void StartRun() {
    Frames(1);
    g.core->Go();
  }
  // Stops at either ending, so a true result says only that the run is over; callers ask Won()
  // which way it went.
  bool RunToTheEnd() {
    return RunUntil([&] {
      GameStateType* s = g.core->GameStateMachine.CurrentState();
      return s == g.core->GS_WON || s == g.core->GS_GAME_OVER;
    });
  }
  bool Won() const { return g.core->GameStateMachine.CurrentState() == g.core->GS_WON; }
};

}  // namespace

TEST(AppController, AFreshInstallStartsAtLevelZeroWithNothing) {
  AppWorld w;
  w.Build();
  w.Frames(1);
  EXPECT_EQ(w.g.app->GetPlayerLevel(), 0);
  EXPECT_EQ(w.g.app->GetBestScore(), 0);
  EXPECT_EQ(w.g.app->GetCurrencies(), 0);
  EXPECT_EQ(w.exited, 1) << "the scene starts in the menu";
  EXPECT_EQ(w.g.core->CurrentLevelIdx, 0);
  EXPECT_EQ(w.g.core->GameStateMachine.CurrentState(), w.g.core->GS_WARMUP);
  ASSERT_NE(w.g.core->CurrentPlayer(), nullptr);
  // One frame is enough to put the record on disk. Counts that are still zero have no key in it.
  EXPECT_EQ(w.data.SavedFile(), kInitialRecord);
}

TEST(AppController, AWonRunWithNoScoreAdvancesTheLevelButNotTheBestScore) {
  AppWorld w;
  // With no pieces in the level there is nothing to score from and nothing to run into, so the run
  // ends won with a score of 0.
  w.content.ForceLevel({});
  w.Build();
  w.StartRun();
  ASSERT_TRUE(w.RunToTheEnd());
  ASSERT_TRUE(w.Won());
  EXPECT_EQ(w.levelCleared, 1);
  EXPECT_EQ(w.bestScoreChanged, 0);
  EXPECT_EQ(w.g.app->GetPlayerLevel(), 1);
  // Only the level's key is stored: a best score and coins that never changed add no entries of
  // value 0.
  EXPECT_EQ(w.data.SavedFile(),
            R"({"inventory":{"keys":[{"type":11,"id":""}],"values":[1]},"vibrationEnabled":true,"audioEnabled":true})");

  w.g.app->Quit();
  EXPECT_EQ(w.g.core->CurrentLevelIdx, 1) << "continue plays the next level";
}

// A saved index is brought into range when it is read, and the win's step forward stays in range
// too.
TEST(AppController, ASavedLevelIndexOutOfRangeIsPlayedAndSavedInRange) {
  struct Case {
    const char* name;
    std::int64_t saved;
    std::int64_t played;
    std::int64_t afterTheWin;
  };
  // A saved -4 is played as level 0 and the win stores 1. The largest 64-bit number is played as
  // kMaxLevelIndex, and a win on that level stores the same index again instead of one more.
  const Case cases[] = {
      {"negative", -4, 0, 1},
      {"the largest 64-bit number", std::numeric_limits<std::int64_t>::max(), SavedData::kMaxLevelIndex,
       SavedData::kMaxLevelIndex},
      {"the last level", SavedData::kMaxLevelIndex, SavedData::kMaxLevelIndex, SavedData::kMaxLevelIndex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppWorld w;
    // Best score 7 and coins 30 are only passengers here: correcting the level must not disturb
    // them.
    w.data.WriteSavedFile(Record(c.saved, 7, 30));
    w.content.ForceLevel({});
    w.Build();
    // The frame and Go() are called separately, not through StartRun(), so that the index can be
    // checked between warm-up and start.
    w.Frames(1);
    EXPECT_EQ(w.g.app->GetPlayerLevel(), c.played);
    EXPECT_EQ(w.g.core->CurrentLevelIdx, c.played) << "the level warmed up, which the analytics report";
    w.g.core->Go();
    ASSERT_TRUE(w.RunToTheEnd());
    ASSERT_TRUE(w.Won());
    // Same keys in the same order, the level index counted on in range.
    EXPECT_EQ(w.data.SavedFile(), Record(c.afterTheWin, 7, 30));
  }
}

TEST(AppController, ALostRunNeverChangesTheLevel) {
  AppWorld w;
  w.data.WriteSavedFile(Record(2, 0, 0));
  // One straight piece with an obstacle in the runner's way and no targets, so the run is lost
  // without a point or a coin to save.
  w.content.ForceLevel({w.content.Straight({.name = "Deadly", .obstacles = {5}})});
  w.Build();
  w.StartRun();
  EXPECT_EQ(w.g.core->CurrentLevelIdx, 2);
  ASSERT_TRUE(w.RunToTheEnd());
  ASSERT_FALSE(w.Won());
  EXPECT_EQ(w.g.app->GetPlayerLevel(), 2);
  EXPECT_EQ(w.levelCleared, 0);
  EXPECT_EQ(w.saves, 0) << "nothing to save";
  // The record holds explicit zeros for best score and coins, and the lost run must leave even
  // those entries as they were.
  EXPECT_EQ(w.data.SavedFile(), Record(2, 0, 0));

  w.g.core->ReviveDone = false;
  w.g.app->Quit();
  EXPECT_EQ(w.g.core->CurrentLevelIdx, 2) << "the retry plays the same level";
}

TEST(AppController, OnlyAScoreAboveTheBestIsSaved) {
  struct Case {
    int savedBest;
    bool win;
    int bestAfter;
    bool changed;
  };
  // Every run scores 2 (two targets); each target also saves its coin.
  const Case cases[] = {
      {2, false, 2, false}, {1, false, 2, true}, {3, false, 3, false}, {2, true, 2, false}, {1, true, 2, true}};
  // Best 1 and a win: the score of 2 is a new best, so there are 2 + 1 + 1 = 4 saves. Best 2 and a
  // win: an equal score is not a new best, so there are 3. Best 3 and a loss leaves just the two
  // coin saves.
  for (const Case& c : cases) {
    const std::string what = "best " + std::to_string(c.savedBest) + (c.win ? ", won" : ", lost");
    AppWorld w;
    w.data.WriteSavedFile(Record(0, c.savedBest, 0));
    // The obstacle at 8 stands behind both targets, at 3 and 5, so a lost run has collected as
    // much as a won one and the two outcomes differ only in the ending.
    const std::vector<float> obstacles = c.win ? std::vector<float>{} : std::vector<float>{8};
    w.content.ForceLevel({w.content.Straight({.name = "Run", .targets = {3, 5}, .obstacles = obstacles})});
    w.Build();
    w.StartRun();
    ASSERT_TRUE(w.RunToTheEnd()) << what;
    ASSERT_EQ(w.Won(), c.win) << what;
    EXPECT_EQ(w.g.score->Score(), 2) << what;
    EXPECT_EQ(w.g.app->GetBestScore(), c.bestAfter) << what;
    EXPECT_EQ(w.bestScoreChanged, c.changed ? 1 : 0) << what;
    // Two coin saves, one for a new best, and one for a win.
    EXPECT_EQ(w.saves, 2 + (c.changed ? 1 : 0) + (c.win ? 1 : 0)) << what;
    EXPECT_EQ(w.g.app->GetCurrencies(), 2) << what;
    EXPECT_EQ(w.currenciesChanged, 2) << what;
  }
}

TEST(AppController, ResetDataClearsEveryPreferenceAndTheRecordThenReturnsToTheMenu) {
  AppWorld w;
  w.data.WriteSavedFile(Record(3, 12, 250));
  engine::Preferences::SetString("TamrikBrisalAdapter_Current_Cohort", "B");
  engine::Preferences::SetInt("anything", 7);
  // The battery switch is set twice, as a stored preference and as the live setting, because the
  // reset has to undo both.
  engine::Preferences::SetInt("BatteryMode", 1);
  engine::PowerSaving::SetSetting(true);  // as the settings switch left it
  w.Build();
  w.Frames(1);
  ASSERT_EQ(w.g.core->CurrentLevelIdx, 3);
  ASSERT_EQ(w.g.app->GetCurrencies(), 250);

  // These listeners are added after the first frame, so the list holds only what ResetData()
  // raises, next to the world's own counters.
  std::vector<std::string> order;
  w.g.app->onCurrenciesChanged.AddListenerUnowned([&] { order.push_back("currencies"); });
  w.g.app->onLevelChanged.AddListenerUnowned([&] { order.push_back("level"); });
  w.g.app->onGameExited.AddListenerUnowned([&] { order.push_back("exited"); });
  w.g.core->onWarmup.AddListenerUnowned([&] { order.push_back("warmup"); });
  w.g.app->ResetData();

  // The cleared coins and level are announced before the exit and the warm-up, so whoever answers
  // the last two already finds the new values.
  EXPECT_EQ(order, (std::vector<std::string>{"currencies", "level", "exited", "warmup"}));
  EXPECT_FALSE(engine::Preferences::HasKey("TamrikBrisalAdapter_Current_Cohort"));
  EXPECT_FALSE(engine::Preferences::HasKey("anything"));
  EXPECT_FALSE(engine::PowerSaving::Active()) << "the battery-mode switch went with the preferences";
  // The power setting belongs to the whole process, so it is put back before other tests run.
  engine::PowerSaving::Reset();
  // The checks above look at the preferences in memory; reloading replaces them with what the file
  // holds, which shows whether the removal was written.
  engine::Preferences::Reload();
  EXPECT_FALSE(engine::Preferences::HasKey("TamrikBrisalAdapter_Current_Cohort")) << "gone from the file too";
  // The entries themselves are gone. A reset that only set the three counts to zero would leave
  // their keys in the file and fail here.
  EXPECT_EQ(w.data.SavedFile(), kInitialRecord);
  EXPECT_EQ(w.g.app->GetPlayerLevel(), 0);
  EXPECT_EQ(w.g.app->GetBestScore(), 0);
  EXPECT_EQ(w.g.app->GetCurrencies(), 0);
  EXPECT_EQ(w.g.core->CurrentLevelIdx, 0);
}

TEST(AppController, ARestartRequestIsServedOnTheNextFrame) {
  AppWorld w;
  w.Build();
  w.Frames(1);
  Ref<Player> before = w.g.core->CurrentPlayer();
  // Setting the flag does nothing by itself. The next frame clears it, puts a new player in place
  // and goes straight to the started state, with no call to Go().
  w.g.app->needRestart = true;
  w.Frames(1);
  EXPECT_FALSE(w.g.app->needRestart);
  EXPECT_NE(w.g.core->CurrentPlayer(), before.Get());
  EXPECT_EQ(w.g.core->GameStateMachine.CurrentState(), w.g.core->GS_STARTED);
  EXPECT_TRUE(w.g.core->CurrentPlayer()->Started());
}

TEST(AppController, ADestroyedControllerNoLongerHearsTheRunsEvents) {
  AppWorld w;
  w.Build();
  w.StartRun();
  w.g.core->currenciesController.onWinCurrencies.Invoke(5, nullptr);
  // The starting point for the check below. It has to be above zero, or an unchanged count would
  // also pass with a controller that was never connected.
  const int savesBefore = w.saves;
  ASSERT_GT(savesBefore, 0);  // the live controller saves the won coins
  // Only the controller component goes, at once and without waiting for a frame. The saves counter
  // listens to the saved data instead, so it can still notice a save made by a leftover listener.
  engine::DestroyImmediate(*w.g.app);
  // Raised after the controller is gone: its listeners must neither run nor touch freed memory.
  w.g.core->onGameOver.Invoke();
  w.g.core->onGameWon.Invoke();
  w.g.core->currenciesController.onWinCurrencies.Invoke(5, nullptr);
  EXPECT_EQ(w.saves, savesBefore);
  EXPECT_EQ(w.g.core->onGameOver.RuntimeListenerCount(), 1u);  // the obstacle controller's
}
