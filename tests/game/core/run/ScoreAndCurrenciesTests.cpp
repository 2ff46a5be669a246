// The run's two counters: the score with its announcement of every increase, and the coins
// won with their one-time multiplication.
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/run/CoreCurrenciesController.h"
#include "game/core/run/ScoreController.h"

namespace {

struct ScoreSeen {
  int amount;
  engine::Transform* from;
  ScoreType type;
};

}  // namespace

TEST(RunScore, EveryIncreaseAddsAndIsAnnouncedWithItsLow32Bits) {
  std::vector<ScoreSeen> seen;
  engine::Engine engine;
  auto& score = engine.scene().CreateGameObject("Score").AddComponent<ScoreController>();
  // A real transform, so that the listener check below can tell the passed source from a null one.
  engine::Transform& target = engine.scene().CreateGameObject("Target").transform();
  score.onScore.AddListenerUnowned([&](int amount, engine::Transform* from, ScoreType type) {
    seen.push_back({amount, from, type});
  });

  score.IncScore(1, &target, ScoreType::DEFAULT_SCORE);
  score.IncScore(1, &target, ScoreType::DEFAULT_SCORE);
  EXPECT_EQ(score.Score(), 2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].amount, 1);
  EXPECT_EQ(seen[1].from, &target);
  EXPECT_EQ(seen[1].type, ScoreType::DEFAULT_SCORE);

  // The amount is 4294967301, whose low 32 bits are 5. The listener takes an int and so gets 5,
  // while the total grows by the whole amount, from 2 to 2^32 + 7.
  const std::int64_t big = (std::int64_t{1} << 32) + 5;
  score.IncScore(big, nullptr, ScoreType::DEFAULT_SCORE);
  EXPECT_EQ(score.Score(), big + 2) << "the score itself keeps all 64 bits";
  EXPECT_EQ(seen.back().amount, 5);

  score.Reset();
  EXPECT_EQ(score.Score(), 0);
  // Reset has already left the score at 0, so it is raised to 3 first; otherwise the zero after
  // Setup would prove nothing.
  score.IncScore(3, nullptr, ScoreType::DEFAULT_SCORE);
  score.Setup();
  EXPECT_EQ(score.Score(), 0);
}

TEST(RunCoins, WinsAreCountedWithOrWithoutListeners) {
  CoreCurrenciesController coins;
  // Nobody is subscribed yet, so this win shows that the total does not depend on a listener being
  // there.
  coins.WinCurrency(2, nullptr);
  EXPECT_EQ(coins.CurrenciesWon(), 2);

  std::vector<std::pair<int, engine::Transform*>> seen;
  engine::Connection c =
      coins.onWinCurrencies.SubscribeUnowned([&](int n, engine::Transform* from) { seen.emplace_back(n, from); });
  coins.WinCurrency(3, nullptr);
  EXPECT_EQ(coins.CurrenciesWon(), 5);
  // The listener hears the 3 coins of this win, not the running total of 5, and nothing of the 2
  // won before it subscribed.
  EXPECT_EQ(seen, (std::vector<std::pair<int, engine::Transform*>>{{3, nullptr}}));
  coins.onWinCurrencies.Unsubscribe(c);
}

TEST(RunCoins, MultiplyingHandsOnOnlyTheExtraCoinsOncePerRun) {
  struct Case {
    int multiplier;
    // What the listener gets is the difference the multiplication makes, 5 * multiplier - 5: 10
    // for 3, 0 for 1 and -5 for 0, where the coins are taken away again.
    int announced;
    int total;
  };
  // Five coins won before each multiplication.
  const std::vector<Case> cases = {{3, 10, 15}, {1, 0, 5}, {0, -5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiplier);
    CoreCurrenciesController coins;
    coins.Setup(CoreCurrenciesDef{.currencyMultiplier = c.multiplier});
    coins.WinCurrency(5, nullptr);
    std::vector<int> announced;
    int multiplied = 0;
    // Subscribed after the five coins were won, so the list holds nothing but what the
    // multiplication announces.
    coins.onWinCurrencies.SubscribeUnowned([&](int n, engine::Transform*) { announced.push_back(n); });
    coins.onMultiplyCurrencies.SubscribeUnowned([&] { ++multiplied; });

    coins.MultiplyCurrencies(nullptr);
    // The list has one entry in each case: a multiplier of 1 still announces its 0 extra coins
    // rather than staying silent.
    EXPECT_EQ(announced, (std::vector<int>{c.announced}));
    EXPECT_EQ(coins.CurrenciesWon(), c.total);
    EXPECT_TRUE(coins.CurrenciesMultiplied());
    EXPECT_EQ(multiplied, 1);

    coins.MultiplyCurrencies(nullptr);
    EXPECT_EQ(announced.size(), 1u) << "a second multiplication does nothing";
    EXPECT_EQ(coins.CurrenciesWon(), c.total);
    EXPECT_EQ(multiplied, 1);
  }
}

TEST(RunCoins, ResetStartsANewRun) {
  CoreCurrenciesController coins;
  coins.Setup(CoreCurrenciesDef{.currencyMultiplier = 2});
  coins.WinCurrency(4, nullptr);
  coins.MultiplyCurrencies(nullptr);
  coins.Reset();
  EXPECT_EQ(coins.CurrenciesWon(), 0);
  EXPECT_FALSE(coins.CurrenciesMultiplied());
  // One coin times 2 gives 2. Had the multiplied flag outlived the reset, the second call would do
  // nothing and the total would stay at 1.
  coins.WinCurrency(1, nullptr);
  coins.MultiplyCurrencies(nullptr);
  EXPECT_EQ(coins.CurrenciesWon(), 2) << "the new run can be multiplied again";
  // Reset clears the run's counters but keeps the definition given to Setup, so no second Setup is
  // needed between runs.
  EXPECT_EQ(coins.Def().currencyMultiplier, 2);
}
