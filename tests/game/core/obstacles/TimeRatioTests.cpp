// The program-wide time ratio and energy: stores that change nothing raise nothing, every
// real change raises once.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/obstacles/ObstacleController.h"

namespace {
struct Writer : ObstacleController {
  static void Ratio(float r) { SetCurrentRatio(r); }
  static void Energy(float e) { SetCurrentEnergy(e); }
};
}  // namespace

TEST(SharedRatio, OnlyRealChangesRaiseAndNormalMeansExactlyOne) {
  Writer::Ratio(1);
  std::vector<bool> seen;
  engine::Connection c =
      ObstacleController::RatioChanged.SubscribeUnowned([&](bool normal) { seen.push_back(normal); });
  Writer::Ratio(1);
  Writer::Ratio(0.999f);
  EXPECT_FALSE(ObstacleController::isNormalRatio());
  Writer::Ratio(0.5f);
  Writer::Ratio(1);
  EXPECT_TRUE(ObstacleController::isNormalRatio());
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
  ObstacleController::RatioChanged.Unsubscribe(c);
}

TEST(SharedRatio, EnergyStoredTwiceRaisesOnceWithTheValue) {
  Writer::Energy(1);
  std::vector<float> seen;
  engine::Connection c = ObstacleController::RatioEnergyChanged.SubscribeUnowned([&](float e) { seen.push_back(e); });
  Writer::Energy(0.5f);
  Writer::Energy(0.5f);
  EXPECT_EQ(seen, (std::vector<float>{0.5f}));
  EXPECT_FLOAT_EQ(ObstacleController::currentEnergy(), 0.5f);
  ObstacleController::RatioEnergyChanged.Unsubscribe(c);
  Writer::Energy(1);
}
