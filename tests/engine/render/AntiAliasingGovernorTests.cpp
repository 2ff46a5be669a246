// When the anti-aliasing governor gives samples up: only after stretches with too many late
// frames, never during the settling frames, one halving at a time, and never back up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/AntiAliasingGovernor.h"

using engine::AntiAliasingGovernor;

namespace {

constexpr double kBudget = 1.0 / 60;
constexpr double kFast = 0.010, kSlow = 0.020;  // in time and late

/// Feeds frames and returns the samples after each change, in order.
std::vector<int> Changes(AntiAliasingGovernor& g, int frames, const std::function<double(int)>& work) {
  std::vector<int> out;
  for (int i = 0; i < frames; ++i)
    if (g.Observe(work(i))) out.push_back(g.samples());
  return out;
}

}  // namespace

TEST(AntiAliasingGovernor, LowersOnlyAfterAStretchWithTooManyLateFrames) {
  constexpr int kSettle = AntiAliasingGovernor::kSettleFrames, kStretch = AntiAliasingGovernor::kStretchFrames;
  const int allowedLate = static_cast<int>(AntiAliasingGovernor::kLateShare * kStretch);
  struct Case {
    std::string name;
    int start;
    int frames;
    std::function<double(int)> work;
    std::vector<int> changes;
  };
  const std::vector<Case> cases = {
      {"every frame in time", 4, 10 * kStretch, [](int) { return kFast; }, {}},
      {"late frames at the allowed share",
       4,
       10 * kStretch,
       [&](int i) { return (i - kSettle) % kStretch < allowedLate ? kSlow : kFast; },
       {}},
      {"one late frame over the share",
       4,
       kSettle + kStretch,
       [&](int i) { return (i - kSettle) % kStretch <= allowedLate ? kSlow : kFast; },
       {2}},
      // Each change settles and watches a whole new stretch before the next.
      {"a slow device, all the way down", 8, 3 * (kSettle + kStretch), [](int) { return kSlow; }, {4, 2, 0}},
      // A display's refresh wavers around the budget; a missed one takes twice as long.
      {"within the margin over the budget", 4, 5 * kStretch, [](int) { return kBudget * 1.09; }, {}},
      {"every frame a missed refresh", 4, kSettle + kStretch, [](int) { return 2 * kBudget; }, {2}},
      // Loading at the start falls in the settling frames and is not held against the setting.
      {"a slow start only", 4, 5 * kStretch, [&](int i) { return i < kSettle ? 1.0 : kFast; }, {}},
      {"no anti-aliasing to give up", 0, 5 * kStretch, [](int) { return kSlow; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AntiAliasingGovernor g(c.start, kBudget);
    EXPECT_EQ(Changes(g, c.frames, c.work), c.changes);
  }
}

TEST(AntiAliasingGovernor, ChangesNoMoreAfterAChangeUntilANewStretchIsWatchedAndSaysWhy) {
  constexpr int kSettle = AntiAliasingGovernor::kSettleFrames, kStretch = AntiAliasingGovernor::kStretchFrames;
  AntiAliasingGovernor g(4, kBudget);
  ASSERT_EQ(Changes(g, kSettle + kStretch, [](int) { return kSlow; }), std::vector<int>{2});
  EXPECT_EQ(g.reason(),
            "120 of the last 120 frames took longer than 18.3 ms, the frame rate's 16.7 ms and 10% (4x before)");
  // Fast again: it stays at 2x, it never climbs back.
  EXPECT_TRUE(Changes(g, 10 * kStretch, [](int) { return kFast; }).empty());
  EXPECT_EQ(g.samples(), 2);
  // With no frame rate target there is no budget to miss.
  AntiAliasingGovernor unbounded(4, 0);
  EXPECT_TRUE(Changes(unbounded, 10 * kStretch, [](int) { return 1.0; }).empty());
}
