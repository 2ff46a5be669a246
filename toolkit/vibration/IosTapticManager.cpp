// iOS haptics for builds without the native plugin: the entry points exist so callers build
// on every platform, and they do nothing.
#include "toolkit/vibration/IosTapticManager.h"

namespace TAMRIK::PellorToolkit::Vibration {

void IosTapticManager::Notification(NotificationFeedback feedback) {
  pellorTapticNotification(static_cast<std::int32_t>(feedback));
}

void IosTapticManager::Impact(ImpactFeedback feedback) { pellorTapticImpact(static_cast<std::int32_t>(feedback)); }

void IosTapticManager::Selection() { pellorTapticSelection(); }

bool IosTapticManager::IsSupport() { return pellorTapticIsSupport(); }

void IosTapticManager::pellorTapticNotification(std::int32_t) {}

void IosTapticManager::pellorTapticImpact(std::int32_t) {}

void IosTapticManager::pellorTapticSelection() {}

bool IosTapticManager::pellorTapticIsSupport() { return false; }

}  // namespace TAMRIK::PellorToolkit::Vibration
