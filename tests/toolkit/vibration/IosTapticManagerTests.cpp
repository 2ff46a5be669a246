// The iOS haptic entry points outside iOS: compiled to calls that do nothing, so shared code
// can call them on every platform, and the support query says there is nothing to play.
#include <gtest/gtest.h>

#include "engine/core/PlatformTarget.h"
#include "toolkit/vibration/IosTapticManager.h"

using TAMRIK::PellorToolkit::Vibration::IosTapticManager;

#if !RUNNER_PLATFORM_IOS
TEST(IosTapticManager, OutsideIosEveryCallIsHarmlessAndNothingIsSupported) {
  IosTapticManager::Notification(IosTapticManager::NotificationFeedback::Error);
  IosTapticManager::Impact(IosTapticManager::ImpactFeedback::Heavy);
  IosTapticManager::Selection();
  EXPECT_FALSE(IosTapticManager::IsSupport());
}
#endif
