// The iOS haptic entry points (notification, impact and selection feedback). This build has
// no iOS haptics plugin: every call does nothing and both support queries answer false.
#pragma once

#include <cstdint>

namespace TAMRIK::PellorToolkit::Vibration {

/// Static. Which VibrationType maps to which feedback is left to an iOS build.
class IosTapticManager {
 public:
  enum class ImpactFeedback : std::int32_t { Light = 0, Medium = 1, Heavy = 2 };
  enum class NotificationFeedback : std::int32_t { Success = 0, Warning = 1, Error = 2 };

  static void Notification(NotificationFeedback feedback);
  static void Impact(ImpactFeedback feedback);
  static void Selection();
  static bool IsSupport();

 private:
  // The native side of an iOS build; empty here.
  static void pellorTapticNotification(std::int32_t type);
  static void pellorTapticImpact(std::int32_t style);
  static void pellorTapticSelection();
  static bool pellorTapticIsSupport();
};

}  // namespace TAMRIK::PellorToolkit::Vibration
