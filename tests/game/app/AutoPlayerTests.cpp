// The built-in player's rule for starting a hold: what it slows for and what it leaves to pass
// at full speed, given how an obstacle stands and moves against the runner's corridor.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/app/AutoPlayer.h"

TEST(AutoPlayerRule, HoldsOnlyWhenSlowingKeepsTheObstacleOutUntilTheRunnerIsThrough) {
  engine::Engine engine;
  AutoPlayer& player = engine.scene().CreateGameObject("AutoPlayer").AddComponent<AutoPlayer>();
  player.lookAhead = 1.5f;
  player.commitGap = 0.8f;
  struct Case {
    const char* what;
    float gap, closing, exit;
    bool hold;
  };
  const Case cases[] = {
      {"in the corridor: it leaves soonest at full speed", 0.0f, -15, 1.0f, false},
      {"just out and moving away, runner close", 0.3f, -15, 1.2f, true},
      {"moving away but far out: it may turn back before the runner is through", 2.0f, -15, 1.2f, false},
      {"just out and moving away, runner still far", 0.3f, -15, 2.0f, false},
      {"standing beside the path: nothing to slow", 1.0f, 0, 1.0f, false},
      {"coming in slowly: slowed it arrives after the runner left", 3.0f, 5, 2.0f, true},
      {"coming in fast: slowed it still arrives in time to hit", 2.5f, 15, 1.0f, false},
      {"coming in slowly but the runner is beyond the look", 3.0f, 1, 3.5f, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(player.ShouldCommit(c.gap, c.closing, c.exit, 0.2f), c.hold) << c.what;
}
