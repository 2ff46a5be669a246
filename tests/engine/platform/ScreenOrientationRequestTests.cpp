// The game's screen orientation as the activity's requested orientation: the mapping of every
// orientation and auto-rotation mix, and when a request goes through the bridge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ScreenOrientationRequest.h"
#include "support/RecordingAndroidBridge.h"

using engine::Screen;
using engine::ScreenOrientation;
using engine::ScreenOrientationRequest;

namespace {

class ScreenOrientationRequestTest : public ::testing::Test {};

}  // namespace

TEST_F(ScreenOrientationRequestTest, EveryOrientationAndRotationMixHasItsAndroidValue) {
  struct Case {
    ScreenOrientation orientation;
    bool portrait, upsideDown, left, right;
    int expected;
  };
  using R = ScreenOrientationRequest;
  const ScreenOrientation autoRotation = ScreenOrientation::AutoRotation;
  const std::vector<Case> cases = {
      // Fixed orientations ignore the rotation flags.
      {ScreenOrientation::Portrait, false, false, false, false, R::kPortrait},
      {ScreenOrientation::PortraitUpsideDown, true, true, true, true, R::kReversePortrait},
      {ScreenOrientation::LandscapeLeft, true, false, false, false, R::kLandscape},
      {ScreenOrientation::LandscapeRight, true, false, false, false, R::kReverseLandscape},
      // Automatic rotation: none allowed keeps the screen where it is.
      {autoRotation, false, false, false, false, R::kLocked},
      {autoRotation, true, true, true, true, R::kFullSensor},
      {autoRotation, true, true, false, false, R::kSensorPortrait},
      {autoRotation, false, false, true, true, R::kSensorLandscape},
      {autoRotation, true, false, false, false, R::kPortrait},
      {autoRotation, false, true, false, false, R::kReversePortrait},
      {autoRotation, false, false, true, false, R::kLandscape},
      {autoRotation, false, false, false, true, R::kReverseLandscape},
      // Mixes Android has no value for follow the sensor; upside-down only when allowed.
      {autoRotation, true, false, true, true, R::kSensor},
      {autoRotation, true, false, false, true, R::kSensor},
      {autoRotation, false, true, true, false, R::kFullSensor},
  };
  for (const Case& c : cases)
    EXPECT_EQ(R::For(c.orientation, c.portrait, c.upsideDown, c.left, c.right), c.expected)
        << "orientation " << static_cast<int>(c.orientation) << " flags " << c.portrait << c.upsideDown << c.left
        << c.right;
}

TEST_F(ScreenOrientationRequestTest, OnlyAChangeFromTheManifestsPortraitIsRequestedAndOnlyOnce) {
  testsupport::RecordingAndroidBridge bridge;
  // The default asks for the manifest's portrait: nothing to request.
  ScreenOrientationRequest::Apply();
  EXPECT_TRUE(bridge.calls.empty());

  Screen::orientation = ScreenOrientation::AutoRotation;  // all four allowed
  ScreenOrientationRequest::Apply();
  ScreenOrientationRequest::Apply();
  Screen::autorotateToLandscapeLeft = Screen::autorotateToLandscapeRight = false;
  ScreenOrientationRequest::Apply();
  Screen::orientation = ScreenOrientation::Portrait;
  ScreenOrientationRequest::Apply();
  EXPECT_EQ(bridge.calls, (std::vector<std::string>{"orientation 10", "orientation 7", "orientation 1"}));
}

TEST_F(ScreenOrientationRequestTest, ANewBridgeGetsWhatTheGameAlreadyAsked) {
  Screen::orientation = ScreenOrientation::LandscapeLeft;
  // No bridge yet: nothing to call, nothing remembered.
  ScreenOrientationRequest::Apply();
  testsupport::RecordingAndroidBridge first;
  ScreenOrientationRequest::Apply();
  EXPECT_EQ(first.calls, (std::vector<std::string>{"orientation 0"}));
  {
    // A restarted activity shows the manifest's portrait again until asked.
    testsupport::RecordingAndroidBridge second;
    ScreenOrientationRequest::Apply();
    EXPECT_EQ(second.calls, (std::vector<std::string>{"orientation 0"}));
  }
}
