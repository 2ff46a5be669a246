// Screen: the size in pixels of the surface the cameras draw to. The window sets it when it
// opens and on every resize; headless runs keep the portrait default of 540 x 960.
#pragma once

#include "engine/core/EngineContext.h"

namespace engine {

/// How the screen is turned; AutoRotation follows the device within the allowed orientations.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// Pixels along each edge that a cutout, a rounded corner or a system bar may cover; the
/// interface keeps what can be touched inside.
struct ScreenInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const ScreenInsets&) const = default;
};

/// The screen's state in an engine context; the defaults are a fresh game's.
struct ScreenState {
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  ScreenInsets insets{};
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  bool autorotateToPortrait = true;
  bool autorotateToPortraitUpsideDown = true;
  bool autorotateToLandscapeLeft = true;
  bool autorotateToLandscapeRight = true;
};

class Screen {
 public:
  static int width() { return S().width; }
  static int height() { return S().height; }
  /// Width over height; 1 for a degenerate size so projections stay finite.
  static float aspect() {
    const ScreenState& s = S();
    return (s.width > 0 && s.height > 0) ? static_cast<float>(s.width) / s.height : 1.0f;
  }
  /// Sizes below one pixel are raised to one.
  static void SetSize(int w, int h) {
    S().width = w < 1 ? 1 : w;
    S().height = h < 1 ? 1 : h;
  }
  using Insets = ScreenInsets;
  static Insets safeAreaInsets() { return S().insets; }
  /// Negative insets are taken as 0.
  static void SetSafeAreaInsets(Insets insets) {
    const auto clamp = [](int v) { return v < 0 ? 0 : v; };
    S().insets = {clamp(insets.left), clamp(insets.top), clamp(insets.right), clamp(insets.bottom)};
  }
  static void Reset() { S() = ScreenState{}; }
  /// The orientation asked for. On a phone the platform layer applies it; the desktop window
  /// keeps portrait whatever is asked.
  static constexpr ContextField<&ScreenState::orientation> orientation{};
  /// The orientations automatic rotation may turn to.
  static constexpr ContextField<&ScreenState::autorotateToPortrait> autorotateToPortrait{};
  static constexpr ContextField<&ScreenState::autorotateToPortraitUpsideDown> autorotateToPortraitUpsideDown{};
  static constexpr ContextField<&ScreenState::autorotateToLandscapeLeft> autorotateToLandscapeLeft{};
  static constexpr ContextField<&ScreenState::autorotateToLandscapeRight> autorotateToLandscapeRight{};

  static constexpr int kDefaultWidth = ScreenState::kDefaultWidth;
  static constexpr int kDefaultHeight = ScreenState::kDefaultHeight;

 private:
  static ScreenState& S() { return EngineContext::Current().Get<ScreenState>(); }
};

}  // namespace engine
