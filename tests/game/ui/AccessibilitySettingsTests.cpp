// The accessibility choices and the language in the shipped settings popup: the switches and
// the text size show and keep the choices in the preferences, the language list lists every
// locale by its own name and switches to it, and a new run starts from what was saved.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/app/AccessibilitySettings.h"
#include "game/core/def/Accessibility.h"
#include "game/core/run/RunScene.h"
#include "game/ui/ShippedScene.h"
#include "support/LogCapture.h"
#include "toolkit/fx/FXCamAnimator.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"
#include "toolkit/ui/UIIncrementableCounter.h"

using engine::Preferences;
using TAMRIK::PellorToolkit::Localization::LocalizationManager;

namespace {

/// Every choice back to off and the text at 100% after each test.
struct ChoicesReset {
  // These choices are static and outlive the scene, so without this one test would change the
  // next. Each test declares its ChoicesReset first, which makes it the last local destroyed,
  // after the scene that could still use the choices. It sets the values directly and not through
  // AccessibilitySettings, the class that works with the saved preferences.
  ~ChoicesReset() {
    Accessibility::SetReducedMotion(false);
    Accessibility::SetTapToSlow(false);
    Accessibility::SetHazardContrast(false);
    Accessibility::SetSoundCues(false);
    // Shakes and flashes have switches of their own that choosing reduced motion turns off, so
    // they are turned on again here explicitly.
    TAMRIK::PellorToolkit::FXCamAnimator::SetShakesEnabled(true);
    TAMRIK::PellorToolkit::UI::UIIncrementableCounter::SetFlashesEnabled(true);
    engine::Text::SetSizeScale(1);
  }
};

struct Settings : testsupport::ShippedScene {
  // Paths here start at the settings panel, while Tap and Shown take theirs from GameUI. Objects
  // on pages not opened yet are found too: the language test reads its buttons before it opens the
  // popup.
  engine::GameObject* At(const std::string& path) { return engine->scene().Find("GameUI/Settings/Panel/" + path); }
  // Null when the row is missing or carries no toggle.
  engine::Toggle* Switch(const std::string& row) {
    engine::GameObject* o = At("AccessibilityPage/" + row);
    return o ? o->GetComponent<engine::Toggle>() : nullptr;
  }
  std::string TextOf(const std::string& path) {
    engine::GameObject* o = At(path);
    const engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    // A missing label gives a text of its own, so a failed comparison tells it apart from a label
    // that is empty.
    return t ? t->text() : "<none>";
  }
  void Open() {
    Tap("MainMenu/SettingsButton");
    ASSERT_TRUE(Shown("Settings"));
  }
};

}  // namespace

TEST(AccessibilitySettings, TheSwitchesShowTheChoicesAndKeepEachInThePreferences) {
  ChoicesReset reset;
  Settings g;
  // Set after the scene was built but before the popup opens, so the switch is right only if it
  // follows the current choice and not the one at load time.
  AccessibilitySettings::SetTapToSlow(true);  // chosen earlier
  g.Open();
  g.Tap("Settings/Panel/AccessibilityButton");
  ASSERT_TRUE(g.Shown("Settings/Panel/AccessibilityPage"));
  EXPECT_FALSE(g.Shown("Settings/Panel/Vibration")) << "the page replaces the main rows";
  EXPECT_TRUE(g.Switch("TapToSlow")->isOn);
  EXPECT_FALSE(g.Switch("ReducedMotion")->isOn);

  // Ties a switch to its preference key and to the getter the game reads, so one tap is checked in
  // both places.
  struct Row {
    const char* row;
    const char* key;
    bool (*chosen)();
  };
  for (const Row& r : {Row{"ReducedMotion", AccessibilitySettings::kReducedMotionKey, &Accessibility::ReducedMotion},
                       Row{"HazardContrast", AccessibilitySettings::kHazardContrastKey, &Accessibility::HazardContrast},
                       Row{"SoundCues", AccessibilitySettings::kSoundCuesKey, &Accessibility::SoundCues}}) {
    g.Tap(std::string("Settings/Panel/AccessibilityPage/") + r.row);
    EXPECT_TRUE(r.chosen()) << r.row;
    // The default of -1 tells a key that was never written from a saved 0 or 1.
    EXPECT_EQ(Preferences::GetInt(r.key, -1), 1) << r.row;
  }
  EXPECT_FALSE(TAMRIK::PellorToolkit::FXCamAnimator::ShakesEnabled()) << "reduced motion stops camera shakes";
  EXPECT_FALSE(TAMRIK::PellorToolkit::UI::UIIncrementableCounter::FlashesEnabled()) << "and the counters' flashes";
  // This switch was on from the start, so one tap turns it off, and the choice is saved as 0 and
  // not by removing the key.
  g.Tap("Settings/Panel/AccessibilityPage/TapToSlow");
  EXPECT_FALSE(Accessibility::TapToSlowOn());
  EXPECT_EQ(Preferences::GetInt(AccessibilitySettings::kTapToSlowKey, -1), 0);

  // The text size steps through the three sizes and back, kept and applied at each step.
  EXPECT_EQ(g.TextOf("AccessibilityPage/TextSize/Value"), "100%");
  // Starting from 100, three taps give 125, 150 and 100 again, so the last step checks the
  // wrap-around.
  for (int expected : {125, 150, 100}) {
    g.Tap("Settings/Panel/AccessibilityPage/TextSize");
    EXPECT_EQ(g.TextOf("AccessibilityPage/TextSize/Value"), std::to_string(expected) + "%");
    EXPECT_EQ(Preferences::GetInt(AccessibilitySettings::kTextScaleKey, -1), expected);
    // The preference keeps whole percent while the text takes a factor: 125 becomes 1.25.
    EXPECT_FLOAT_EQ(engine::Text::SizeScale(), expected / 100.0f);
  }
  g.Tap("Settings/Panel/AccessibilityPage/AccessibilityBack");
  EXPECT_TRUE(g.Shown("Settings/Panel/Vibration"));
  EXPECT_FALSE(g.Shown("Settings/Panel/AccessibilityPage"));
}

TEST(AccessibilitySettings, TheLanguageListNamesEveryLocaleInItsOwnLanguageAndSwitchesToTheOneTapped) {
  ChoicesReset reset;
  Settings g;
  LocalizationManager* manager = LocalizationManager::Instance().Get();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->localesList);
  // One button a listed locale, showing that locale's own "language_name".
  for (const auto& locale : manager->localesList->locales) {
    ASSERT_TRUE(locale);
    // The button's name ends in the language code, as in Lang_fr. The expected text is looked up
    // in that same locale, so the check does not depend on the language now in use.
    EXPECT_EQ(g.TextOf("LanguagePage/Lang_" + locale->languageCode + "/Label"),
              TAMRIK::PellorToolkit::Localization::LocalizationUtils::Localize(locale.Get(), "language_name"))
        << locale->languageCode;
  }
  g.Open();
  g.Tap("Settings/Panel/LanguageButton");
  g.Tap("Settings/Panel/LanguagePage/Lang_fr");
  ASSERT_NE(manager->CurrentLocale(), nullptr);
  EXPECT_EQ(manager->CurrentLocale()->languageCode, "fr");
  EXPECT_EQ(Preferences::GetString(AccessibilitySettings::kLanguageKey), "fr");
  // Gives the labels a frame to take the new language before they are read.
  g.Frames(1);
  EXPECT_EQ(g.TextOf("Title"), "Paramètres");
  EXPECT_EQ(g.TextOf("LanguageButton/Value"), "Français");
  EXPECT_TRUE(g.Shown("Settings/Panel/Vibration")) << "back on the main page";
}

TEST(AccessibilitySettings, ARunStartsFromTheSavedChoicesWithTheCommandLinesOnTopUnsaved) {
  ChoicesReset reset;
  testsupport::LogCapture logs;
  runtest::DataFolder data;
  Preferences::SetInt(AccessibilitySettings::kReducedMotionKey, 1);
  Preferences::SetInt(AccessibilitySettings::kTextScaleKey, 125);
  AccessibilitySettings::RunChoices run;
  // The choices not set here leave the saved ones in force: reduced motion comes from its key,
  // while sound cues are on for this run alone.
  run.soundCues = true;
  AccessibilitySettings::Apply(run);
  EXPECT_TRUE(Accessibility::ReducedMotion());
  EXPECT_TRUE(Accessibility::SoundCues());
  EXPECT_FALSE(Accessibility::TapToSlowOn());
  EXPECT_EQ(AccessibilitySettings::TextScale(), 125);
  EXPECT_FALSE(Preferences::HasKey(AccessibilitySettings::kSoundCuesKey)) << "a run's option is not saved";

  run.textScale = 150;
  // The run's 150 wins over the saved 125, which stays in the preferences for the next run.
  AccessibilitySettings::Apply(run);
  EXPECT_EQ(AccessibilitySettings::TextScale(), 150);
  EXPECT_EQ(Preferences::GetInt(AccessibilitySettings::kTextScaleKey), 125);

  // A damaged or hand-edited size falls back to 100% with a warning; an unoffered one is refused.
  Preferences::SetInt(AccessibilitySettings::kTextScaleKey, 400);
  // Empty run choices let the saved value count. As 400 is none of the sizes 100, 125 and 150, the
  // fallback applies.
  AccessibilitySettings::Apply({});
  EXPECT_EQ(AccessibilitySettings::TextScale(), 100);
  EXPECT_TRUE(logs.Contains("The saved text size 400% is not offered; 100% is used"));
  AccessibilitySettings::SetTextScale(110);
  EXPECT_EQ(AccessibilitySettings::TextScale(), 100);
  // The saved 400 is still there: the fallback changes only the size in use, and the refused 110
  // is neither applied nor saved.
  EXPECT_EQ(Preferences::GetInt(AccessibilitySettings::kTextScaleKey), 400);
}
