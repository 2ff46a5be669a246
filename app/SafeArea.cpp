// Safe-area insets from the command line or, on a phone, from the activity through the bridge.
#include "SafeArea.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Screen.h"

// Picks the insets by priority: the command line's, then those of the current bridge if there is
// one, then the default ones. The result reaches the screen only when it differs from what is set.
void ApplySafeArea(const std::optional<std::array<int, 4>>& fromCommandLine) {
  std::optional<std::array<int, 4>> insets = fromCommandLine;
  if (!insets)
    if (engine::AndroidBridge* bridge = engine::AndroidBridge::Current()) insets = bridge->GetSafeAreaInsets();
  const engine::Screen::Insets next =
      insets ? engine::Screen::Insets{(*insets)[0], (*insets)[1], (*insets)[2], (*insets)[3]}
             : engine::Screen::Insets{};
  // The window loop calls this on every resize or focus change; equal insets end here without
  // another log line.
  if (next == engine::Screen::safeAreaInsets()) return;
  engine::Screen::SetSafeAreaInsets(next);
  engine::Log::Info("Safe area insets " + std::to_string(next.left) + "," + std::to_string(next.top) + "," +
                    std::to_string(next.right) + "," + std::to_string(next.bottom));
}
