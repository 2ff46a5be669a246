// The accessibility choices the run follows (reduced motion, tap to slow, hazard contrast,
// sound cues) and the hold a tap leaves on when slowing by taps; set from the preferences and
// the command line by the app shell, read by the run, its effects and its screens.
#pragma once

/// Static, main thread only. Every choice starts off; the app shell applies the saved ones.
class Accessibility {
 public:
  /// Calmer look: no camera shake or screen flashes, calmer win and death effects, shorter
  /// ghost trails.
  static bool ReducedMotion() { return reducedMotion_; }
  static void SetReducedMotion(bool on) { reducedMotion_ = on; }

  /// A tap starts slowing time and the next tap ends it, in place of holding a finger down.
  static bool TapToSlowOn() { return tapToSlow_; }
  static void SetTapToSlow(bool on) {
    tapToSlow_ = on;
    if (!on) tapHold_ = false;
  }

  /// Obstacles drawn in the high-contrast palette.
  static bool HazardContrast() { return hazardContrast_; }
  static void SetHazardContrast(bool on) { hazardContrast_ = on; }

  /// A short panned sound as a hazard comes within warning distance.
  static bool SoundCues() { return soundCues_; }
  static void SetSoundCues(bool on) { soundCues_ = on; }

  /// With tap to slow: a tap has started slowing and no tap has ended it yet, so the slowing
  /// holds with no finger on the screen. The input sets it; the obstacle controller ends it
  /// when the reserve runs empty or the run ends, as lifting a finger would.
  static bool TapHoldActive() { return tapHold_; }
  static void SetTapHold(bool held) { tapHold_ = held && tapToSlow_; }

 private:
  static inline bool reducedMotion_ = false;
  static inline bool tapToSlow_ = false;
  static inline bool hazardContrast_ = false;
  static inline bool soundCues_ = false;
  static inline bool tapHold_ = false;
};
