// Makes the screen follow the device's own auto-rotation switch: each time the game gains focus
// the switch is read again (through the bridge to Android) and rotation allowed or not.
#pragma once

#include "engine/core/Component.h"

namespace TAMRIK::PellorToolkit {

class ScreenAutorotation : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}

  /// Allows all four orientations when the device's switch is on and none when off, then asks
  /// for automatic rotation (with none allowed the screen stays as it is).
  void ToggleAutoRotation();
  /// The device's "accelerometer_rotation" setting is 1. False without a bridge or when the
  /// setting cannot be read: the screen then keeps its orientation.
  static bool DeviceAutoRotationIsOn();

 protected:
  /// The first focus of the game comes with its first frame.
  void OnFirstFrame() override;
  void OnFocusChanged(bool focused) override;
};

}  // namespace TAMRIK::PellorToolkit
