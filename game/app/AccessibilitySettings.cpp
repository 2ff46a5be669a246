// Reading, applying and saving the accessibility choices: the preferences are the truth
// between runs; the run follows Accessibility and the labels' size scale.
#include "game/app/AccessibilitySettings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "game/core/def/Accessibility.h"
#include "toolkit/fx/FXCamAnimator.h"
#include "toolkit/ui/UIIncrementableCounter.h"

using engine::Preferences;

namespace {

// Keeps two copies of each accessibility choice: the live one in Accessibility, Text and the
// effect classes, and the saved one in Preferences. Apply fills the live copy at start from the
// saved values and the run's choices; after that a setter changes the live copy first and then
// saves. The on/off getters and TextScale read the live copy, so they also show a choice that came
// from the command line and was never saved.
bool Saved(const char* key) { return Preferences::GetInt(key, 0) != 0; }
void Save(const char* key, bool on) { Preferences::SetInt(key, on ? 1 : 0); }
// Shakes and flashes take the opposite value: reduced motion on turns both off. Apply and
// SetReducedMotion both come through here, which keeps the three settings in step.
void ApplyReducedMotion(bool on) {
  Accessibility::SetReducedMotion(on);
  TAMRIK::PellorToolkit::FXCamAnimator::SetShakesEnabled(!on);
  TAMRIK::PellorToolkit::UI::UIIncrementableCounter::SetFlashesEnabled(!on);
}
void ApplyTextScale(int percent) { engine::Text::SetSizeScale(static_cast<float>(percent) / 100.0f); }

}  // namespace

void AccessibilitySettings::Apply(const RunChoices& run) {
  // The two sources are joined with "or", so the run can turn a choice on but cannot turn off a
  // saved one. Nothing here calls Save, which keeps the run's choices out of the preferences.
  ApplyReducedMotion(run.reducedMotion || Saved(kReducedMotionKey));
  Accessibility::SetTapToSlow(run.tapToSlow || Saved(kTapToSlowKey));
  Accessibility::SetHazardContrast(run.hazardContrast || Saved(kHazardContrastKey));
  Accessibility::SetSoundCues(run.soundCues || Saved(kSoundCuesKey));
  int scale = Preferences::GetInt(kTextScaleKey, 100);
  // A stored 110, for instance, is logged and played as 100; the preference itself keeps its 110
  // until SetTextScale writes a new size.
  if (!IsTextScale(scale)) {
    engine::Log::Warning("The saved text size " + std::to_string(scale) + "% is not offered; 100% is used");
    scale = 100;
  }
  // With 125 saved, a run asking for 150 gets 150, and a run asking for 130 falls back to 125
  // without a warning.
  ApplyTextScale(run.textScale && IsTextScale(*run.textScale) ? *run.textScale : scale);
}

bool AccessibilitySettings::ReducedMotion() { return Accessibility::ReducedMotion(); }
void AccessibilitySettings::SetReducedMotion(bool on) {
  ApplyReducedMotion(on);
  Save(kReducedMotionKey, on);
}

bool AccessibilitySettings::TapToSlow() { return Accessibility::TapToSlowOn(); }
void AccessibilitySettings::SetTapToSlow(bool on) {
  Accessibility::SetTapToSlow(on);
  Save(kTapToSlowKey, on);
}

bool AccessibilitySettings::HazardContrast() { return Accessibility::HazardContrast(); }
void AccessibilitySettings::SetHazardContrast(bool on) {
  Accessibility::SetHazardContrast(on);
  Save(kHazardContrastKey, on);
}

bool AccessibilitySettings::SoundCues() { return Accessibility::SoundCues(); }
void AccessibilitySettings::SetSoundCues(bool on) {
  Accessibility::SetSoundCues(on);
  Save(kSoundCuesKey, on);
}

// Rounded rather than cut, so a float scale slightly under 1.25 still reads as 125 and is found in
// kTextScales.
int AccessibilitySettings::TextScale() { return static_cast<int>(std::lround(engine::Text::SizeScale() * 100.0f)); }

bool AccessibilitySettings::IsTextScale(int percent) {
  return std::find(std::begin(kTextScales), std::end(kTextScales), percent) != std::end(kTextScales);
}

void AccessibilitySettings::SetTextScale(int percent) {
  if (!IsTextScale(percent)) {
    engine::Log::Warning("Text size " + std::to_string(percent) + "% is not offered (100, 125 or 150)");
    return;
  }
  ApplyTextScale(percent);
  Preferences::SetInt(kTextScaleKey, percent);
}

int AccessibilitySettings::NextTextScale(int percent) {
  const auto* at = std::find(std::begin(kTextScales), std::end(kTextScales), percent);
  // 100 gives 125, 125 gives 150, and both 150 and an unlisted 110 give 100. The end test has to
  // come first, because std::next must not be called on the end pointer.
  if (at == std::end(kTextScales) || std::next(at) == std::end(kTextScales)) return kTextScales[0];
  return *std::next(at);
}

std::string AccessibilitySettings::SavedLanguage() { return Preferences::GetString(kLanguageKey, ""); }
void AccessibilitySettings::SaveLanguage(const std::string& code) { Preferences::SetString(kLanguageKey, code); }
