// The auto-rotation switch read through the bridge on every focus gain.
#include "toolkit/screen/ScreenAutorotation.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Screen.h"

namespace TAMRIK::PellorToolkit {

// Copies the device's auto-rotation setting into the engine's global screen flags, at the first
// frame and at each focus gain. Nothing is cached, so a setting changed while the game was in the
// background takes effect on return.
bool ScreenAutorotation::DeviceAutoRotationIsOn() {
  engine::AndroidBridge* bridge = engine::AndroidBridge::Current();
  if (!bridge) return false;
  const std::optional<int> value = bridge->GetSystemSettingInt("accelerometer_rotation");
  // An empty optional counts as off and must be tested before it is dereferenced.
  return value && *value == 1;
}

void ScreenAutorotation::ToggleAutoRotation() {
  const bool on = DeviceAutoRotationIsOn();
  engine::Screen::autorotateToPortrait = on;
  engine::Screen::autorotateToPortraitUpsideDown = on;
  engine::Screen::autorotateToLandscapeLeft = on;
  engine::Screen::autorotateToLandscapeRight = on;
  engine::Screen::orientation = engine::ScreenOrientation::AutoRotation;
}

void ScreenAutorotation::OnFirstFrame() { ToggleAutoRotation(); }

void ScreenAutorotation::OnFocusChanged(bool focused) {
  if (focused) ToggleAutoRotation();
}

}  // namespace TAMRIK::PellorToolkit
