// The game's orientation turned into the activity's requested orientation.
#include "engine/platform/ScreenOrientationRequest.h"

#include "engine/platform/AndroidBridge.h"

namespace engine {

// Maps Screen's orientation and auto-rotation flags to one Android constant and sends it over the
// bridge only when it changes. Apply gets the value from ForScreen, which feeds Screen's fields to
// For, and compares it with the last request kept in the engine context. That record belongs to
// one bridge generation.
int ScreenOrientationRequest::For(ScreenOrientation orientation, bool portrait, bool portraitUpsideDown,
                                  bool landscapeLeft, bool landscapeRight) {
  switch (orientation) {
    case ScreenOrientation::Portrait:
      return kPortrait;
    case ScreenOrientation::PortraitUpsideDown:
      return kReversePortrait;
    case ScreenOrientation::LandscapeLeft:
      return kLandscape;
    case ScreenOrientation::LandscapeRight:
      return kReverseLandscape;
    case ScreenOrientation::AutoRotation:
      break;
  }
  // Only automatic rotation gets here; the fixed orientations returned above without reading the
  // four flags.
  const bool anyPortrait = portrait || portraitUpsideDown;
  const bool anyLandscape = landscapeLeft || landscapeRight;
  if (!anyPortrait && !anyLandscape) return kLocked;
  if (!anyLandscape)
    return portrait && portraitUpsideDown ? kSensorPortrait : (portrait ? kPortrait : kReversePortrait);
  if (!anyPortrait)
    return landscapeLeft && landscapeRight ? kSensorLandscape : (landscapeLeft ? kLandscape : kReverseLandscape);
  // Portrait with landscapeLeft gives kSensor (4); allowing portraitUpsideDown as well gives
  // kFullSensor (10).
  return portraitUpsideDown ? kFullSensor : kSensor;
}

int ScreenOrientationRequest::ForScreen() {
  return For(Screen::orientation, Screen::autorotateToPortrait, Screen::autorotateToPortraitUpsideDown,
             Screen::autorotateToLandscapeLeft, Screen::autorotateToLandscapeRight);
}

void ScreenOrientationRequest::Apply() {
  AndroidBridge* bridge = AndroidBridge::Current();
  if (!bridge) return;
  // Must precede the comparison below: a last value left from the previous activity could equal
  // wanted and suppress the new one's request.
  if (R().generation != AndroidBridge::Generation()) {
    R().generation = AndroidBridge::Generation();
    R().last = kPortrait;
  }
  const int wanted = ForScreen();
  if (wanted == R().last) return;
  R().last = wanted;
  bridge->SetRequestedOrientation(wanted);
}

void ScreenOrientationRequest::Reset() {
  R().last = kPortrait;
  R().generation = 0;
}

}  // namespace engine
