// The iOS haptic entry points (notification, impact and selection feedback). On iOS they reach
// the app's native haptics code; in every other build they do nothing and answer false.
#pragma once

#include <cstdint>

namespace TAMRIK::PellorToolkit::Vibration {

/// Static, main thread only. On iOS the native bindings are the C functions of the same names,
/// written in IosTapticBindings.mm with UIKit's feedback generators.
class IosTapticManager {
 public:
  enum class ImpactFeedback : std::int32_t { Light = 0, Medium = 1, Heavy = 2 };
  enum class NotificationFeedback : std::int32_t { Success = 0, Warning = 1, Error = 2 };

  static void Notification(NotificationFeedback feedback);
  static void Impact(ImpactFeedback feedback);
  static void Selection();
  /// True on an iPhone, where UIKit's feedback generators play; false on every other build.
  static bool IsSupport();

 private:
  static void pellorTapticNotification(std::int32_t type);
  static void pellorTapticImpact(std::int32_t style);
  static void pellorTapticSelection();
  static bool pellorTapticIsSupport();
};

}  // namespace TAMRIK::PellorToolkit::Vibration
