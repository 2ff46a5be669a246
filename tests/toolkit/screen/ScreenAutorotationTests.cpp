// Rotation follows the device's auto-rotation switch, read through the bridge at every focus
// gain: on allows all four orientations, off (or unreadable) allows none so the screen stays.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "support/RecordingAndroidBridge.h"
#include "toolkit/screen/ScreenAutorotation.h"

using TAMRIK::PellorToolkit::ScreenAutorotation;

namespace {

bool AllAllowed(bool value) {
  return engine::Screen::autorotateToPortrait == value && engine::Screen::autorotateToPortraitUpsideDown == value &&
         engine::Screen::autorotateToLandscapeLeft == value && engine::Screen::autorotateToLandscapeRight == value;
}

int Queries(const testsupport::RecordingAndroidBridge& bridge) {
  return static_cast<int>(std::count(bridge.calls.begin(), bridge.calls.end(), "query setting accelerometer_rotation"));
}

struct Rotation : ::testing::Test {
  testsupport::RecordingAndroidBridge bridge;
  engine::Engine engine;
};

}  // namespace

TEST_F(Rotation, EveryFocusGainReadsTheSwitchAgainAndLosingFocusDoesNot) {
  bridge.settings["accelerometer_rotation"] = 1;
  engine.scene().CreateGameObject("screen").AddComponent<ScreenAutorotation>();
  engine.Step(1.0f / 60);
  EXPECT_EQ(Queries(bridge), 1) << "the first focus comes with the first frame";
  EXPECT_TRUE(AllAllowed(true));
  EXPECT_EQ(engine::Screen::orientation, engine::ScreenOrientation::AutoRotation);

  // Switched off while the game was away: the screen stays as it is when it comes back.
  engine.SetFocus(false);
  bridge.settings["accelerometer_rotation"] = 0;
  EXPECT_EQ(Queries(bridge), 1);
  engine.SetFocus(true);
  EXPECT_EQ(Queries(bridge), 2);
  EXPECT_TRUE(AllAllowed(false));

  bridge.settings["accelerometer_rotation"] = 1;
  engine.SetFocus(true);
  EXPECT_TRUE(AllAllowed(true));
}

TEST_F(Rotation, AnUnreadableSwitchOrNoBridgeCountsAsOff) {
  ScreenAutorotation& rotation = engine.scene().CreateGameObject("screen").AddComponent<ScreenAutorotation>();
  rotation.ToggleAutoRotation();
  EXPECT_TRUE(AllAllowed(false)) << "no such setting";
  bridge.settings["accelerometer_rotation"] = 2;
  EXPECT_FALSE(ScreenAutorotation::DeviceAutoRotationIsOn()) << "only 1 means on";
  engine::AndroidBridge::SetCurrent(nullptr);
  EXPECT_FALSE(ScreenAutorotation::DeviceAutoRotationIsOn());
}
