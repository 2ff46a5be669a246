// Tests of the small random draws: each result is checked against scripted generator values,
// and the draws that must not consume the generator are checked not to.
#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/platform/Random.h"
#include "toolkit/random/RandomExtensions.h"
#include "toolkit/random/RandomState.h"

namespace {

using TAMRIK::PellorToolkit::RandomExtensions;

// Hands out scripted values and counts the draws; an unscripted draw fails the test.
class ScriptedRandom : public engine::Random {
 public:
  // Values are taken from the front, in the order listed. The two queues are separate, but draws
  // counts requests to both.
  std::deque<int> nexts;
  std::deque<double> doubles;
  int draws = 0;

  int Next() override {
    ++draws;
    // Calling front() on an empty deque is undefined, so a missing value is reported as a failure
    // and 0 is returned to let the test finish.
    if (nexts.empty()) {
      ADD_FAILURE() << "unscripted Next()";
      return 0;
    }
    const int v = nexts.front();
    nexts.pop_front();
    return v;
  }
  int Next(int, int) override {
    ADD_FAILURE() << "Next(min, max) is not expected here";
    return 0;
  }
  double NextDouble() override {
    ++draws;
    if (doubles.empty()) {
      ADD_FAILURE() << "unscripted NextDouble()";
      return 0;
    }
    const double v = doubles.front();
    doubles.pop_front();
    return v;
  }
};

TEST(RandomExtensionsBool, IsTrueFromOneHalfUp) {
  struct Case {
    double draw;
    bool expected;
  };
  // The two middle cases pin the boundary: 0.5 itself already gives true.
  for (Case c : {Case{0.0, false}, Case{0.4999999, false}, Case{0.5, true}, Case{0.9999, true}}) {
    ScriptedRandom random;
    random.doubles = {c.draw};
    EXPECT_EQ(RandomExtensions::Bool(random), c.expected) << c.draw;
  }
}

TEST(RandomExtensionsMinMax, IntegerIsLowPlusDrawModuloSpanInEitherOrder) {
  struct Case {
    int n1, n2, draw, expected;
  };
  // The span is high - low + 1. For 2 and 5 it is 4, so draw 4 wraps to 0 and gives 2; with the
  // bounds swapped, draw 7 leaves 3 and gives 5. The last case has a span of 2^32, which does not
  // fit an int: the draw stays 2147483646, and adding it to INT_MIN gives -2.
  for (Case c : {Case{2, 5, 0, 2}, Case{2, 5, 3, 5}, Case{2, 5, 4, 2}, Case{5, 2, 7, 5}, Case{-3, 3, 10, 0},
                 Case{0, 1, INT_MAX - 1, 0}, Case{INT_MIN, INT_MAX, INT_MAX - 1, -2}}) {
    ScriptedRandom random;
    random.nexts = {c.draw};
    EXPECT_EQ(RandomExtensions::MinMax(random, c.n1, c.n2), c.expected) << c.n1 << ", " << c.n2 << ", " << c.draw;
    EXPECT_EQ(random.draws, 1);
  }
}

TEST(RandomExtensionsMinMax, EqualBoundsReturnWithoutDrawing) {
  ScriptedRandom random;
  EXPECT_EQ(RandomExtensions::MinMax(random, 3, 3), 3);
  // A count of 1 leaves index 0 as the sole choice, so this is the equal-bounds case again, and so
  // is the one-element list below.
  EXPECT_EQ(RandomExtensions::ListIndex(random, 1), 0);
  std::vector<char> one = {'x'};
  EXPECT_EQ(RandomExtensions::ListElem(random, one), 'x');
  EXPECT_EQ(random.draws, 0);
}

TEST(RandomExtensionsMinMax, IntegerCoversTheWholeRangeWithARealGenerator) {
  engine::Random random(17);
  std::set<int> seen;
  // The bounds are passed high first. With four equally likely values, missing one of them in 1000
  // draws is practically impossible, and the fixed seed keeps the result repeatable.
  for (int i = 0; i < 1000; ++i) seen.insert(RandomExtensions::MinMax(random, 5, 2));
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
}

TEST(RandomExtensionsMinMax, FloatScalesTheDrawInDoublePrecision) {
  struct Case {
    float min, max;
    double draw;
    float expected;
  };
  // The first case is 1 + 0.25 * 2 = 1.5. In the last one the difference is 6e38, above the float
  // maximum of about 3.4e38, while in double the midpoint comes out as exactly 0.
  for (Case c : {Case{1.f, 3.f, 0.25, 1.5f}, Case{3.f, 1.f, 0.5, 2.f}, Case{-1.f, 1.f, 0.0, -1.f},
                 // max - min overflows a float here but not a double.
                 Case{-3e38f, 3e38f, 0.5, 0.f}}) {
    ScriptedRandom random;
    random.doubles = {c.draw};
    EXPECT_EQ(RandomExtensions::MinMax(random, c.min, c.max), c.expected) << c.min << ".." << c.max;
  }
}

TEST(RandomExtensionsList, IndexAndElementFollowTheDraw) {
  std::vector<int> list = {10, 20, 30};
  ScriptedRandom random;
  // One value for each call: 5 % 4, 4 % 3 and 1 % 3 all give index 1.
  random.nexts = {5, 4, 1};
  EXPECT_EQ(RandomExtensions::ListIndex(random, 4), 1);
  EXPECT_EQ(RandomExtensions::ListIndex(random, list), 1);
  RandomExtensions::ListElem(random, list) = 99;
  EXPECT_EQ(list, (std::vector<int>{10, 99, 30})) << "ListElem hands back the list's own element";
}

TEST(RandomExtensionsListDeathTest, EmptyListIsAProgrammingError) {
  std::vector<int> empty;
  engine::Random random(1);
#ifdef NDEBUG
  EXPECT_THROW(RandomExtensions::ListElem(random, empty), std::out_of_range);
#else
  // A build with assertions stops the process, so the call runs in a child process whose error
  // output must contain this text. With NDEBUG the assertion is gone and the exception takes its
  // place.
  EXPECT_DEATH(RandomExtensions::ListElem(random, empty), "non-empty list");
#endif
}

TEST(RandomExtensionsState, RestoreContinuesWhereSaveWas) {
  engine::Random random(4);
  // One draw moves the generator off its seed state, so a restore that merely started again from
  // the seed would not match.
  random.Next();
  TAMRIK::PellorToolkit::RandomState saved(RandomExtensions::Save(random));
  std::vector<int> expected;
  for (int i = 0; i < 5; ++i) expected.push_back(random.Next(0, 100));
  engine::Random restored = RandomExtensions::Restore(saved.State);
  std::vector<int> actual;
  for (int i = 0; i < 5; ++i) actual.push_back(restored.Next(0, 100));
  EXPECT_EQ(actual, expected);
  // Three bytes do not form a saved state, and Restore must reject them instead of returning a
  // generator in some arbitrary state.
  const std::vector<std::uint8_t> garbage = {1, 2, 3};
  EXPECT_THROW(RandomExtensions::Restore(garbage), std::invalid_argument);
}

}  // namespace
