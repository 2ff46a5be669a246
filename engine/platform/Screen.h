// Screen: the size in pixels of the surface the cameras draw to. The window sets it when it
// opens and on every resize; headless runs keep the portrait default of 540 x 960.
#pragma once

namespace engine {

/// How the screen is turned; AutoRotation follows the device within the allowed orientations.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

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
  static void Reset() {
    SetSize(kDefaultWidth, kDefaultHeight);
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
};

}  // namespace engine
