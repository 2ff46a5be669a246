// The part of the window the interface keeps what can be touched in: the insets given on the
// command line, or on a phone the display cutout and rounded corners the activity reports.
#pragma once

#include <array>
#include <optional>

/// Sets the screen's safe-area insets: the given ones when set, otherwise (on Android) what the
/// activity reports for the current window. Call it when the window opens and after a resize.
void ApplySafeArea(const std::optional<std::array<int, 4>>& fromCommandLine);
