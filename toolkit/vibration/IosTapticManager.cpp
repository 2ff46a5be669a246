// iOS haptics: on iOS the entry points call the app's native bindings; elsewhere (Android,
// desktop) they are compiled as empty calls so callers build on every platform.
#include "toolkit/vibration/IosTapticManager.h"

#include "engine/core/PlatformTarget.h"

#if RUNNER_PLATFORM_IOS
// Defined in IosTapticBindings.mm, which only the iOS build compiles.
extern "C" {
void pellorTapticNotification(int type);
void pellorTapticImpact(int style);
void pellorTapticSelection();
bool pellorTapticIsSupport();
}
#endif

namespace TAMRIK::PellorToolkit::Vibration {

void IosTapticManager::Notification(NotificationFeedback feedback) {
  pellorTapticNotification(static_cast<std::int32_t>(feedback));
}

void IosTapticManager::Impact(ImpactFeedback feedback) { pellorTapticImpact(static_cast<std::int32_t>(feedback)); }

void IosTapticManager::Selection() { pellorTapticSelection(); }

bool IosTapticManager::IsSupport() { return pellorTapticIsSupport(); }

#if RUNNER_PLATFORM_IOS

void IosTapticManager::pellorTapticNotification(std::int32_t type) { ::pellorTapticNotification(type); }

void IosTapticManager::pellorTapticImpact(std::int32_t style) { ::pellorTapticImpact(style); }

void IosTapticManager::pellorTapticSelection() { ::pellorTapticSelection(); }

bool IosTapticManager::pellorTapticIsSupport() { return ::pellorTapticIsSupport(); }

#else

void IosTapticManager::pellorTapticNotification(std::int32_t) {}

void IosTapticManager::pellorTapticImpact(std::int32_t) {}

void IosTapticManager::pellorTapticSelection() {}

bool IosTapticManager::pellorTapticIsSupport() { return false; }

#endif

}  // namespace TAMRIK::PellorToolkit::Vibration
