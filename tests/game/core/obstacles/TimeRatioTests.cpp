// The program-wide time ratio and energy: stores that change nothing raise nothing, every
// real change raises once.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/obstacles/TimeRatio.h"

// Records what the shared ratio and energy events deliver while values are stored, showing that a
// store equal to the current value is silent.
TEST(TimeRatio, OnlyRealChangesRaiseAndNormalMeansExactlyOne) {
  TimeRatio::SetCurrentRatio(1);
  std::vector<bool> seen;
  engine::Connection c = TimeRatio::RatioChanged.SubscribeUnowned([&](bool normal) { seen.push_back(normal); });
  TimeRatio::SetCurrentRatio(1);
  // Leaving 1 raises false, and going on to 0.5 raises false again: the event follows the stored
  // value, not a switch between normal and slowed.
  TimeRatio::SetCurrentRatio(0.999f);
  EXPECT_FALSE(TimeRatio::isNormalRatio());
  TimeRatio::SetCurrentRatio(0.5f);
  TimeRatio::SetCurrentRatio(1);
  EXPECT_TRUE(TimeRatio::isNormalRatio());
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
  TimeRatio::RatioChanged.Unsubscribe(c);
}

TEST(TimeRatio, EnergyStoredTwiceRaisesOnceWithTheValue) {
  TimeRatio::SetCurrentEnergy(1);
  std::vector<float> seen;
  engine::Connection c = TimeRatio::RatioEnergyChanged.SubscribeUnowned([&](float e) { seen.push_back(e); });
  TimeRatio::SetCurrentEnergy(0.5f);
  TimeRatio::SetCurrentEnergy(0.5f);
  EXPECT_EQ(seen, (std::vector<float>{0.5f}));
  EXPECT_FLOAT_EQ(TimeRatio::currentEnergy(), 0.5f);
  TimeRatio::RatioEnergyChanged.Unsubscribe(c);
}
