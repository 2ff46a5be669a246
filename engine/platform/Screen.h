// Screen: the size in pixels of the surface the cameras draw to, and the part of it clear of a
// phone's notch and rounded corners. The window sets the size when it opens and on every
// resize; headless runs keep the portrait default of 540 x 960.
#pragma once

namespace engine {

/// How the screen is turned; AutoRotation follows the device within the allowed orientations.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// Pixels along each edge that a cutout, a rounded corner or a system bar may cover; the
/// interface keeps what can be touched inside.
struct ScreenInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const ScreenInsets&) const = default;
};

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  /// Width over height; 1 for a degenerate size so projections stay finite.
  static float aspect() { return (width_ > 0 && height_ > 0) ? static_cast<float>(width_) / height_ : 1.0f; }
  /// Sizes below one pixel are raised to one.
  static void SetSize(int w, int h) {
    width_ = w < 1 ? 1 : w;
    height_ = h < 1 ? 1 : h;
  }
  using Insets = ScreenInsets;
  static Insets safeAreaInsets() { return insets_; }
  /// Negative insets are taken as 0.
  static void SetSafeAreaInsets(Insets insets) {
    const auto clamp = [](int v) { return v < 0 ? 0 : v; };
    insets_ = {clamp(insets.left), clamp(insets.top), clamp(insets.right), clamp(insets.bottom)};
  }
  static void Reset() {
    SetSize(kDefaultWidth, kDefaultHeight);
    insets_ = Insets{};
    orientation = ScreenOrientation::Portrait;
    autorotateToPortrait = autorotateToPortraitUpsideDown = autorotateToLandscapeLeft = autorotateToLandscapeRight =
        true;
  }
  /// The orientation asked for. On a phone the platform layer applies it; the desktop window
  /// keeps portrait whatever is asked.
  static inline ScreenOrientation orientation = ScreenOrientation::Portrait;
  /// The orientations automatic rotation may turn to.
  static inline bool autorotateToPortrait = true;
  static inline bool autorotateToPortraitUpsideDown = true;
  static inline bool autorotateToLandscapeLeft = true;
  static inline bool autorotateToLandscapeRight = true;

  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
  static inline Insets insets_{};
};

}  // namespace engine
