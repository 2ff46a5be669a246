// The shared pause: an ad show and the player's pause each hold time and sound, and neither
// lets them run while the other still holds.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/run/GamePause.h"

namespace {

struct Held : ::testing::Test {
  engine::Engine engine;
  // The engine owns the system; this pointer is only borrowed for the checks.
  engine::AudioSystem* audio = nullptr;
  void SetUp() override {
    engine::AudioOptions o;
    o.loopback = true;
    audio = &engine.AddSystem(std::make_unique<engine::AudioSystem>(o));
    // Neither 0 nor 1, so a release that simply reset the scale to 1 would fail the checks for
    // 0.5.
    engine::Time::SetTimeScale(0.5f);
  }
};

}  // namespace

TEST_F(Held, EitherHolderKeepsTimeAndSoundStoppedUntilBothRelease) {
  // Both passes share one engine, so the second also relies on the first leaving no hold behind.
  for (bool adFirst : {true, false}) {
    SCOPED_TRACE(adFirst ? "ad released first" : "pause released first");
    GamePause::Hold(PauseReason::AdShow);
    // The scale is already 0 here; if this hold saved it again, the last release would bring back
    // 0 instead of 0.5.
    GamePause::Hold(PauseReason::Player);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(audio->IsPaused());
    GamePause::Release(adFirst ? PauseReason::AdShow : PauseReason::Player);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(audio->IsPaused());
    GamePause::Release(adFirst ? PauseReason::Player : PauseReason::AdShow);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f) << "the scale before the first hold comes back";
    EXPECT_FALSE(audio->IsPaused());
  }
}

TEST_F(Held, AHoldTakenTwiceIsReleasedOnceAndAReleaseWithoutHoldIsIgnored) {
  GamePause::Release(PauseReason::Player);
  EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
  GamePause::Hold(PauseReason::Player);
  GamePause::Hold(PauseReason::Player);
  // Holds are kept per reason, not counted: two by the player, one release, none left.
  GamePause::Release(PauseReason::Player);
  EXPECT_FALSE(GamePause::IsHeld());
  EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
}
