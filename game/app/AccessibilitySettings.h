// The player's accessibility choices and chosen language, kept in the preferences file and
// applied to the run (Accessibility), the text size and the interface's language.
#pragma once

#include <optional>
#include <string>

/// Static, main thread only. The saved record keeps only vibration and sound; these choices
/// live in the preferences ("prefs.json"), under the keys below.
class AccessibilitySettings {
 public:
  static constexpr const char* kReducedMotionKey = "accessibility.reducedMotion";
  static constexpr const char* kTapToSlowKey = "accessibility.tapToSlow";
  static constexpr const char* kTextScaleKey = "accessibility.textScale";
  static constexpr const char* kHazardContrastKey = "accessibility.hazardContrast";
  static constexpr const char* kSoundCuesKey = "accessibility.soundCues";
  static constexpr const char* kLanguageKey = "language";

  /// The text sizes offered, in percent.
  static constexpr int kTextScales[] = {100, 125, 150};

  /// What the command line turns on (or sizes) for one run, over the saved choices and
  /// without saving them.
  struct RunChoices {
    bool reducedMotion = false;
    bool tapToSlow = false;
    bool hazardContrast = false;
    bool soundCues = false;
    std::optional<int> textScale;
  };
  /// Reads the saved choices, puts the run's on top and applies them all.
  static void Apply(const RunChoices& run);

  static bool ReducedMotion();
  static void SetReducedMotion(bool on);
  static bool TapToSlow();
  static void SetTapToSlow(bool on);
  static bool HazardContrast();
  static void SetHazardContrast(bool on);
  static bool SoundCues();
  static void SetSoundCues(bool on);
  /// 100, 125 or 150.
  static int TextScale();
  /// A size not offered is refused with a warning and changes nothing.
  static void SetTextScale(int percent);
  /// The next offered size after the current one, wrapping to the first.
  static int NextTextScale(int percent);
  static bool IsTextScale(int percent);

  /// The language code chosen in the settings ("fr"), or empty for the device's language.
  static std::string SavedLanguage();
  static void SaveLanguage(const std::string& code);
};
