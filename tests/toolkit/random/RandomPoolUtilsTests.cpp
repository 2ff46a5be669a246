// Tests of the weighted pool draw: which entry each scripted r selects, the range asked of the
// generator, absent entries, and the chances with a real generator.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/platform/Random.h"
#include "toolkit/random/RandomPoolElement.h"
#include "toolkit/random/RandomPoolUtils.h"

namespace {

using TAMRIK::PellorToolkit::RandomPoolElement;
using TAMRIK::PellorToolkit::RandomPoolUtils;

// Returns a scripted r from Next(min, max) and records the bounds it was asked for.
class ScriptedRange : public engine::Random {
 public:
  // The value is returned without checking it against the requested bounds, so a test has to
  // choose an r that lies inside them.
  explicit ScriptedRange(int r) : r_(r) {}
  int Next(int minValue, int maxValue) override {
    // One pair is stored per call, so comparing the whole vector also checks how many draws were
    // made.
    bounds.emplace_back(minValue, maxValue);
    return r_;
  }
  int Next() override {
    ADD_FAILURE() << "Next() is not expected here";
    return 0;
  }
  double NextDouble() override {
    ADD_FAILURE() << "NextDouble() is not expected here";
    return 0;
  }
  std::vector<std::pair<int, int>> bounds;

 private:
  int r_;
};

// Values count up from 1 in the order of the weights, so a drawn value directly names the position
// of its entry.
std::vector<RandomPoolElement<int>> Pool(std::initializer_list<int> weights) {
  std::vector<RandomPoolElement<int>> pool;
  int value = 1;
  for (int w : weights) pool.push_back({value++, w});
  return pool;
}

TEST(RandomPoolUtils, EachDrawPicksTheFirstEntryWhoseRunningSumReachesIt) {
  // Entries are numbered 1, 2, 3 in pool order; 0 is the default value.
  struct Case {
    std::vector<int> weights;
    int r;
    int expected;
    int askedMax;  // the exclusive upper bound passed to Next: W + 1
  };
  // For {2, 0, 5} the running sums are 2, 2 and 7: r = 2 is reached by entry 1, while r = 3 passes
  // entry 2 and stops at entry 3. In {0, 3} with r = 0 the first sum already equals r, yet entry 2
  // is expected, because an entry without positive weight is never picked.
  const std::vector<Case> cases = {
      {{1, 1}, 0, 1, 3},  {{1, 1}, 1, 1, 3},  {{1, 1}, 2, 2, 3},    {{0, 3}, 0, 2, 4},    {{0, 3}, 3, 2, 4},
      {{-2, 3}, 0, 2, 2}, {{-2, 3}, 1, 2, 2}, {{2, 0, 5}, 2, 1, 8}, {{2, 0, 5}, 3, 3, 8}, {{2, 0, 5}, 7, 3, 8},
      {{}, 0, 0, 1},      {{0, 0}, 0, 0, 1},  {{4}, 4, 1, 5},
  };
  for (const Case& c : cases) {
    std::vector<RandomPoolElement<int>> pool;
    int value = 1;
    for (int w : c.weights) pool.push_back({value++, w});
    ScriptedRange random(c.r);
    EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, pool), c.expected)
        << "weights " << testing::PrintToString(c.weights) << ", r " << c.r;
    // Exactly one draw is expected in each case, even for an empty pool, where the range is (0, 1)
    // and 0 is its sole value.
    EXPECT_EQ(random.bounds, (std::vector<std::pair<int, int>>{{0, c.askedMax}}));
  }
}

TEST(RandomPoolUtils, NegativeTotalWeightDrawsFromZeroInsteadOfFailing) {
  ScriptedRange random(0);
  // The total 1 - 5 = -4 is raised to 0, so the generator is asked for (0, 1) rather than an
  // invalid range, and the entry with weight 1 can still be drawn.
  EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, Pool({-5, 1})), 2);
  EXPECT_EQ(random.bounds, (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST(RandomPoolUtils, AbsentEntriesOfAPointerPoolAreSkipped) {
  RandomPoolElement<int> a{7, 2};
  RandomPoolElement<int> b{8, 1};
  // The weights present are 2 and 1, a total of 3 and an exclusive bound of 4. The sums 2 and 3
  // give r = 0 and r = 2 to the first entry and r = 3 to the second.
  const std::vector<const RandomPoolElement<int>*> pool = {nullptr, &a, nullptr, &b};
  for (auto [r, expected] : {std::pair{0, 7}, std::pair{2, 7}, std::pair{3, 8}}) {
    ScriptedRange random(r);
    EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, pool), expected) << r;
    EXPECT_EQ(random.bounds.at(0).second, 4) << "absent entries add nothing to the total";
  }
  std::vector<std::shared_ptr<RandomPoolElement<int>>> shared = {nullptr, std::make_shared<RandomPoolElement<int>>(b)};
  // An r of 1 suits both pools below: the shared entry has weight 1 and the optional one weight 2,
  // so each is reached as soon as the absent entry is skipped.
  ScriptedRange random(1);
  EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, shared), 8);
  std::vector<std::optional<RandomPoolElement<int>>> optional = {std::nullopt, a};
  EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, optional), 7);
}

TEST(RandomPoolUtils, PointerElementsDefaultToNull) {
  struct Section {};
  Section first, second;
  // With no positive weight nothing can be drawn, and the result is the element type's default,
  // which is null for a pointer.
  const std::vector<RandomPoolElement<const Section*>> pool = {{&first, 0}, {&second, 0}};
  ScriptedRange random(0);
  EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, pool), nullptr);
  const std::vector<RandomPoolElement<const Section*>> drawable = {{&first, 0}, {&second, 1}};
  EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, drawable), &second);
}

TEST(RandomPoolUtils, DerivedEntryTypesAreDrawnAsTheirBase) {
  struct DifficultyEntry : RandomPoolElement<int> {};
  // The weights are left at their default. Drawing the second entry with r = 2 works because that
  // default is 1, which makes the running sums 1 and 2.
  std::vector<DifficultyEntry> pool(2);
  pool[0].element = 3;
  pool[1].element = 5;
  ScriptedRange random(2);
  EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, pool), 5);
}

TEST(RandomPoolUtils, RealGeneratorDrawsWithTheDocumentedChances) {
  // Weights (1, 3): the first entry has chance (1 + 1) / 5, the second 3 / 5.
  engine::Random random(8);
  // The total is 4, so r runs from 0 to 4. Both 0 and 1 fall to the first entry, whose running sum
  // is 1, and 2 to 4 fall to the second.
  const std::vector<RandomPoolElement<int>> pool = Pool({1, 3});
  constexpr int kDraws = 50000;
  int first = 0;
  for (int i = 0; i < kDraws; ++i) {
    if (RandomPoolUtils::DrawElementFromPool(random, pool) == 1) ++first;
  }
  // The standard deviation of this share is about sqrt(0.4 * 0.6 / 50000) = 0.0022, so the
  // tolerance is more than four times that. The fixed seed makes the outcome repeatable.
  EXPECT_NEAR(first / static_cast<double>(kDraws), 0.4, 0.01);
}

}  // namespace
