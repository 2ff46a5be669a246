// Tests of the default seed source and the shared random source: repeatability after a fixed
// seed, independence of the two, and the shared draws' ranges.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/platform/Random.h"
#include "engine/platform/RandomSource.h"

namespace {

using engine::Random;
using engine::RandomSource;

// Draws runs of default seeds and of shared values through two small helpers and compares them as
// whole vectors, so a single differing element makes two runs unequal. The state sits behind
// RandomSource's static calls and moves on with each draw, so a test that expects a repeat sets
// the same seed again right before its second run.
std::vector<int> Seeds(int n) {
  std::vector<int> seeds;
  for (int i = 0; i < n; ++i) seeds.push_back(RandomSource::NextDefaultSeed());
  return seeds;
}

std::vector<float> Values(int n) {
  std::vector<float> values;
  for (int i = 0; i < n; ++i) values.push_back(RandomSource::Value());
  return values;
}

TEST(RandomSource, FixedSeedMakesDefaultGeneratorsRepeatable) {
  RandomSource::FixSeed(1234);
  Random first;
  Random second;
  const int a = first.Next(), b = second.Next();

  // Fixing the seed again restarts the sequence, so construction order matters: firstAgain has to
  // take the seed that first took, and secondAgain the one after it.
  RandomSource::FixSeed(1234);
  Random firstAgain;
  Random secondAgain;
  EXPECT_EQ(firstAgain.Next(), a);
  EXPECT_EQ(secondAgain.Next(), b);
  EXPECT_NE(a, b) << "successive default generators must not share a seed";
}

TEST(RandomSource, DifferentFixedSeedsGiveDifferentSeedSequences) {
  RandomSource::FixSeed(1);
  const std::vector<int> one = Seeds(4);
  RandomSource::FixSeed(2);
  EXPECT_NE(Seeds(4), one);
}

TEST(RandomSource, TimeBasedSeedsDifferBetweenSuccessiveCalls) {
  const std::vector<int> seeds = Seeds(3);
  EXPECT_NE(seeds[0], seeds[1]);
  EXPECT_NE(seeds[1], seeds[2]);
}

TEST(RandomSource, AFreshContextLeavesTheFixedSequence) {
  RandomSource::FixSeed(77);
  const std::vector<int> fixed = Seeds(3);
  engine::EngineContext::Scope fresh;
  EXPECT_NE(Seeds(3), fixed);
}

TEST(RandomSource, FixSeedReseedsTheSharedSource) {
  RandomSource::FixSeed(5);
  const std::vector<float> values = Values(8);
  RandomSource::FixSeed(5);
  EXPECT_EQ(Values(8), values);
}

TEST(RandomSource, SharedSourceDoesNotShiftDefaultSeeds) {
  RandomSource::FixSeed(9);
  const std::vector<int> untouched = Seeds(3);
  RandomSource::FixSeed(9);
  // Five shared draws and a shared reseed sit between FixSeed and Seeds; if either used up a
  // default seed, the sequence compared below would be shifted.
  Values(5);
  RandomSource::InitState(100);
  EXPECT_EQ(Seeds(3), untouched);
}

TEST(RandomSource, InitStateReseedsOnlyTheSharedSource) {
  RandomSource::InitState(42);
  const std::vector<float> values = Values(8);
  RandomSource::InitState(42);
  EXPECT_EQ(Values(8), values);
  RandomSource::InitState(43);
  EXPECT_NE(Values(8), values);
}

TEST(RandomSource, SharedDrawsStayWithinTheirRanges) {
  RandomSource::InitState(3);
  bool sawLowHalf = false, sawHighHalf = false;
  for (int i = 0; i < 5000; ++i) {
    const float v = RandomSource::Value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    (v < 0.5f ? sawLowHalf : sawHighHalf) = true;
    const float f = RandomSource::Range(-2.f, 5.f);
    ASSERT_GE(f, -2.f);
    ASSERT_LE(f, 5.f);
    // The integer upper bound is exclusive, so Range(0, 2) gives 0 or 1, while the float overload
    // may return both of its ends.
    const int n = RandomSource::Range(0, 2);
    ASSERT_TRUE(n == 0 || n == 1) << n;
  }
  EXPECT_TRUE(sawLowHalf && sawHighHalf);
}

TEST(RandomSource, EmptyIntegerRangeReturnsMin) {
  // Equal and reversed bounds both hold no integer, and both fall back to the first argument.
  EXPECT_EQ(RandomSource::Range(4, 4), 4);
  EXPECT_EQ(RandomSource::Range(4, 1), 4);
}

}  // namespace
