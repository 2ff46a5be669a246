// The accessibility choices the run follows (reduced motion, tap to slow, hazard contrast,
// sound cues) and the hold a tap leaves on when slowing by taps; set from the preferences and
// the command line by the app shell, read by the run, its effects and its screens.
#pragma once

#include "engine/core/EngineContext.h"

/// The choices as one engine context holds them.
struct AccessibilityState {
  bool reducedMotion = false;
  bool tapToSlow = false;
  bool hazardContrast = false;
  bool soundCues = false;
  bool tapHold = false;
};

/// Static, main thread only, kept in the engine context. Every choice starts off; the app shell
/// applies the saved ones.
class Accessibility {
 public:
  /// Calmer look: no camera shake or screen flashes, calmer win and death effects, shorter
  /// ghost trails.
  static bool ReducedMotion() { return S().reducedMotion; }
  static void SetReducedMotion(bool on) { S().reducedMotion = on; }

  /// A tap starts slowing time and the next tap ends it, in place of holding a finger down.
  static bool TapToSlowOn() { return S().tapToSlow; }
  static void SetTapToSlow(bool on) {
    S().tapToSlow = on;
    if (!on) S().tapHold = false;
  }

  /// Obstacles drawn in the high-contrast palette.
  static bool HazardContrast() { return S().hazardContrast; }
  static void SetHazardContrast(bool on) { S().hazardContrast = on; }

  /// A short panned sound as a hazard comes within warning distance.
  static bool SoundCues() { return S().soundCues; }
  static void SetSoundCues(bool on) { S().soundCues = on; }

  /// With tap to slow: a tap has started slowing and no tap has ended it yet, so the slowing
  /// holds with no finger on the screen. The input sets it; the obstacle controller ends it
  /// when the reserve runs empty or the run ends, as lifting a finger would.
  static bool TapHoldActive() { return S().tapHold; }
  static void SetTapHold(bool held) { S().tapHold = held && S().tapToSlow; }

 private:
  static AccessibilityState& S() { return engine::EngineContext::Current().Get<AccessibilityState>(); }
};
