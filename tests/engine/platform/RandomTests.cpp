// Tests of the platform generator: reference sequences, range contracts, bias of the range
// reduction and state snapshots.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/platform/Random.h"

namespace {

using engine::Random;

// Tests engine::Random by exact outputs, by statistics over many draws and by saved states.
// StateBytes builds a snapshot by hand, a five-byte header followed by four words with the low
// byte first, so a test can start from a chosen state or check what SaveState wrote. Where the
// number of draws used matters, a twin with the same seed runs alongside and the following outputs
// are compared. Seeds are fixed, so the statistical tests give the same result on each run.
std::vector<std::uint8_t> StateBytes(std::uint32_t s0, std::uint32_t s1, std::uint32_t s2, std::uint32_t s3) {
  std::vector<std::uint8_t> bytes = {'T', 'R', 'N', 'G', 1};
  for (std::uint32_t word : {s0, s1, s2, s3}) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
  }
  return bytes;
}

// Takes the generator by reference: it moves on by n draws, which the snapshot and twin tests rely
// on.
std::vector<int> Draw(Random& random, int n) {
  std::vector<int> values;
  for (int i = 0; i < n; ++i) values.push_back(random.Next());
  return values;
}

TEST(Random, FollowsTheReferenceGeneratorFromAKnownState) {
  // Reference xoshiro128** outputs from the state {1, 2, 3, 4}, halved to 31 bits by Next().
  Random random = Random::RestoreState(StateBytes(1, 2, 3, 4));
  // The first value by hand: the second word 2 times 5 is 10, rotated left by 7 is 1280, times 9
  // is 11520, halved is 5760. The step then makes that word 0, hence the 0 that follows.
  EXPECT_EQ(Draw(random, 6), (std::vector<int>{5760, 0, 2963520, 35409600, 1015860941, 818617746}));
}

TEST(Random, SeedsThroughSplitMix64) {
  // splitmix64 from 0 yields 0xe220a8397b1dcdaf, 0x6e789e6aa1b965f4; low word first.
  EXPECT_EQ(Random(0).SaveState(), StateBytes(0x7b1dcdafu, 0xe220a839u, 0xa1b965f4u, 0x6e789e6au));
  Random seeded(42);
  EXPECT_EQ(Draw(seeded, 5), (std::vector<int>{888417557, 2082602344, 8555567, 1158647635, 1396044116}));
}

TEST(Random, SameSeedSameSequenceAndDifferentSeedsDiffer) {
  Random a(7), b(7), c(8), d(-7);
  const std::vector<int> first = Draw(a, 20);
  EXPECT_EQ(first, Draw(b, 20));
  EXPECT_NE(first, Draw(c, 20));
  EXPECT_NE(first, Draw(d, 20));
}

TEST(Random, DrawsStayWithinTheirRanges) {
  Random random(1);
  for (int i = 0; i < 20000; ++i) {
    const int v = random.Next();
    ASSERT_GE(v, 0);
    // 31 bits can also hold INT_MAX, so that one value has to be kept out of the results.
    ASSERT_LT(v, INT_MAX);
    const double d = random.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
  struct Case {
    int min, max;
  };
  // INT_MIN to INT_MAX spans 2^32 - 1 values, more than an int can hold, so the width must not be
  // computed in int. The last two cases sit at the ends of the type.
  for (Case c : {Case{0, 1}, Case{-5, 5}, Case{-3, -2}, Case{INT_MIN, INT_MAX}, Case{INT_MAX - 2, INT_MAX},
                 Case{INT_MIN, INT_MIN + 3}}) {
    for (int i = 0; i < 2000; ++i) {
      const int v = random.Next(c.min, c.max);
      ASSERT_GE(v, c.min) << c.min << ".." << c.max;
      ASSERT_LT(v, c.max) << c.min << ".." << c.max;
    }
  }
}

TEST(Random, EqualBoundsReturnMinWithoutDrawing) {
  Random random(3);
  Random twin(3);
  EXPECT_EQ(random.Next(9, 9), 9);
  EXPECT_EQ(random.Next(INT_MIN, INT_MIN), INT_MIN);
  // Had either call above used a draw, random would now be ahead of its twin.
  EXPECT_EQ(Draw(random, 5), Draw(twin, 5));
}

TEST(Random, RangeOfOneStillConsumesADraw) {
  Random random(3);
  Random twin(3);
  EXPECT_EQ(random.Next(4, 5), 4);
  // Matches the one draw that Next(4, 5) takes although its result is already certain.
  twin.Next();
  EXPECT_EQ(Draw(random, 5), Draw(twin, 5));
}

TEST(Random, MinAboveMaxThrowsOutOfRange) {
  Random random(3);
  EXPECT_THROW(random.Next(2, 1), std::out_of_range);
  // In 32 bits INT_MIN - INT_MAX wraps to 1, so a check on the difference would miss this case;
  // the bounds themselves must be compared.
  EXPECT_THROW(random.Next(INT_MAX, INT_MIN), std::out_of_range);
}

TEST(Random, SmallRangesAreEvenlyCovered) {
  Random random(11);
  constexpr int kBuckets = 10;
  constexpr int kDraws = 100000;
  int counts[kBuckets] = {};
  for (int i = 0; i < kDraws; ++i) ++counts[random.Next(0, kBuckets)];
  double chiSquare = 0;
  for (int count : counts) {
    // 10000 for each bucket; a count of 10100 would add 100 * 100 / 10000 = 1 to the sum.
    const double expected = kDraws / static_cast<double>(kBuckets);
    chiSquare += (count - expected) * (count - expected) / expected;
  }
  // 9 degrees of freedom: 27.9 is the 0.1% critical value.
  EXPECT_LT(chiSquare, 27.9);
}

TEST(Random, WideRangesAreUnbiased) {
  // A range of 3 * 2^30 shows the two usual faults of 32-bit reductions: value % range puts
  // half of the draws in the lowest third, and a multiply-shift without rejection puts half of
  // them on offsets divisible by 3. Both shares must be a third.
  Random random(5);
  constexpr int kDraws = 60000;
  int lowThird = 0;
  int divisibleByThree = 0;
  for (int i = 0; i < kDraws; ++i) {
    // Widened before subtracting, because offsets go up to 3 * 2^30 - 1 = 3221225471, above
    // INT_MAX.
    const std::int64_t offset = static_cast<std::int64_t>(random.Next(INT_MIN, 1 << 30)) - INT_MIN;
    if (offset < (std::int64_t{1} << 30)) ++lowThird;
    if (offset % 3 == 0) ++divisibleByThree;
  }
  // The share's standard deviation is about 0.002, so 0.01 leaves five of them, while a biased
  // share of one half would be off by 0.167.
  EXPECT_NEAR(lowThird / static_cast<double>(kDraws), 1.0 / 3.0, 0.01);
  EXPECT_NEAR(divisibleByThree / static_cast<double>(kDraws), 1.0 / 3.0, 0.01);
}

TEST(Random, NextDoubleAveragesOneHalf) {
  Random random(9);
  double sum = 0;
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) sum += random.NextDouble();
  // The mean of this many draws has a standard deviation of about 0.0009, so the tolerance is over
  // five times that.
  EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
}

TEST(Random, RestoredStateContinuesTheSequence) {
  Random random(21);
  Draw(random, 3);
  // Mixes in the other kind of draw, so the snapshot is taken after both.
  random.NextDouble();
  const std::vector<std::uint8_t> saved = random.SaveState();
  // 5 header bytes and 4 words of 4 bytes each.
  ASSERT_EQ(saved.size(), 21u);
  EXPECT_EQ(std::vector<std::uint8_t>(saved.begin(), saved.begin() + 5),
            (std::vector<std::uint8_t>{'T', 'R', 'N', 'G', 1}));
  // Drawn after the snapshot, so the restored generator has to give these same values.
  const std::vector<int> expected = Draw(random, 10);
  Random restored = Random::RestoreState(saved);
  EXPECT_EQ(Draw(restored, 10), expected);
}

TEST(Random, RestoreRejectsBytesThatHoldNoGenerator) {
  std::vector<std::uint8_t> good = Random(1).SaveState();
  std::vector<std::uint8_t> shortened(good.begin(), good.end() - 1);
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  std::vector<std::uint8_t> badTag = good;
  badTag[0] = 'X';
  std::vector<std::uint8_t> badVersion = good;
  badVersion[4] = 2;
  // Lengths 0, 20 and 22 instead of 21, a wrong tag, a wrong version, and four zero words, from
  // which the generator would give nothing but zeros.
  const std::vector<std::vector<std::uint8_t>> cases = {{},     shortened,  longer,
                                                        badTag, badVersion, StateBytes(0, 0, 0, 0)};
  for (const auto& bytes : cases) {
    EXPECT_THROW(Random::RestoreState(bytes), std::invalid_argument) << "size " << bytes.size();
  }
}

}  // namespace
