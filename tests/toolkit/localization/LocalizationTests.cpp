// Localization: key lookup and its visible fallbacks, formatting, choosing the locale from the
// device's language, and labels that follow the current locale.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/localization/DeviceLanguage.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"
#include "toolkit/localization/PseudoLocale.h"
#include "toolkit/localization/SystemLanguage.h"
#include "toolkit/ui/LocalizedText.h"
#include "toolkit/ui/TextWrapper.h"

using engine::GameObject;
using engine::LogLevel;
using namespace TAMRIK::PellorToolkit::Localization;

namespace {

// Tests how a key becomes the text on a label, from the plain lookup and formatting functions up
// to a manager in a scene. The fixture's path runs from a device language through the manager's
// search of its list to a current locale, then to the listeners of OnLangChanged. Locales are
// built in memory, so no content folder is needed. The device source, the language override, the
// pseudo-locale choice and the mirrored layout are static and outlast a test, so tests that set
// them also put them back.
std::unique_ptr<LocaleDef> MakeLocale(SystemLanguage language, const char* code,
                                      std::initializer_list<std::pair<const std::string, std::string>> texts) {
  auto locale = std::make_unique<LocaleDef>();
  locale->language = language;
  locale->languageCode = code;
  locale->keys = KeysDic(texts);
  return locale;
}

// A scene with English (the default, first) and French, a device language the test chooses,
// and a manager created on demand.
class LocaleChoice : public ::testing::Test {
 protected:
  LocaleChoice() {
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    // The lambda reads the member at each call, so a test can change device at any time before the
    // manager asks for it.
    DeviceLanguage::SetSource([this] { return device; });
    // The list gets plain pointers, while the fixture's unique_ptrs keep ownership. English must
    // stay first, because the first entry is the fallback.
    list.locales = {english.get(), french.get()};
  }
  // The source captured this fixture, so it has to go before the fixture does.
  ~LocaleChoice() override { DeviceLanguage::SetSource({}); }

  LocalizationManager& Manager(bool autoSetLang) {
    GameObject& go = engine.scene().CreateGameObject("localization");
    // The object stays inactive while it is set up. On an active one, the component could be
    // created inside AddComponent, before it has its list, its flag or the listener.
    go.SetActive(false);
    auto& manager = go.AddComponent<LocalizationManager>();
    manager.localesList = &list;
    manager.autoSetLang = autoSetLang;
    // Added before activation, so a choice made at creation is counted as well.
    manager.OnLangChanged.AddListenerUnowned([this] { ++changes; });
    go.SetActive(true);
    return manager;
  }

  // Declared ahead of the engine, so it is built before it and destroyed after it, and covers its
  // whole life.
  testsupport::LogCapture log;
  engine::Engine engine;
  SystemLanguage device = SystemLanguage::English;
  std::unique_ptr<LocaleDef> english =
      MakeLocale(SystemLanguage::English, "en", {{"play", "Play"}, {"level", "Level {0}"}});
  std::unique_ptr<LocaleDef> french =
      MakeLocale(SystemLanguage::French, "fr", {{"play", "Jouer"}, {"level", "Niveau {0}"}});
  LocalesList list;
  int changes = 0;
};

}  // namespace

TEST(LocalizationUtils, LooksKeysUpWithVisibleFallbacks) {
  auto locale = MakeLocale(SystemLanguage::English, "en", {{"play", "Play"}, {"empty_text", ""}});
  struct Case {
    const LocaleDef* locale;
    const char* key;
    const char* expected;
  };
  // A text that exists but is empty is returned as it is, and only an absent key is wrapped in #
  // signs, so a blank text and a lost key can be told apart. Without a locale the result is a
  // fixed "#####" that does not name the key.
  const Case cases[] = {
      {locale.get(), "play", "Play"},
      {locale.get(), "empty_text", ""},
      {locale.get(), "Play", "#Play#"},  // keys are case-sensitive
      {locale.get(), "missing", "#missing#"},
      {locale.get(), "", ""},
      {nullptr, "play", "#####"},
      {nullptr, "", ""},  // an empty key reads "" even without a locale
  };
  for (const Case& c : cases) EXPECT_EQ(LocalizationUtils::Localize(c.locale, c.key), c.expected) << c.key;
}

TEST(LocalizationUtils, FormatsNumberedPlaceholdersAndRejectsBrokenFormats) {
  const std::array<std::string, 2> args{"7", "Bob"};
  struct Case {
    const char* format;
    bool ok;
    const char* expected;
  };
  // Doubled braces stand for literal ones. A width of 3 pads on the left and -3 on the right, so
  // "7" becomes "  7" or "7  ". The N0 format is accepted but changes nothing, as the arguments
  // are already text. The rejected forms are an index past the two arguments, an unclosed or stray
  // brace, an index that is not a number or is negative, and an excessive width.
  const Case cases[] = {
      {"Level {0}", true, "Level 7"},
      {"{1} reached level {0}, {1}!", true, "Bob reached level 7, Bob!"},
      {"no placeholder", true, "no placeholder"},
      {"{{0}} is {0}", true, "{0} is 7"},
      {"[{0,3}] [{0,-3}]", true, "[  7] [7  ]"},
      {"{0:N0} pts", true, "7 pts"},
      {"{2}", false, ""},
      {"{0", false, ""},
      {"0}", false, ""},
      {"{x}", false, ""},
      {"{-1}", false, ""},
      {"{0,99999}", false, ""},
  };
  for (const Case& c : cases) {
    // A marker value: a rejected format must leave the output alone, without even a partly built
    // text.
    std::string out = "untouched";
    EXPECT_EQ(LocalizationUtils::Format(c.format, args, out), c.ok) << c.format;
    EXPECT_EQ(out, c.ok ? c.expected : "untouched") << c.format;
  }
}

TEST(SystemLanguage, MapsPlatformCodesAndNamesLanguages) {
  struct Case {
    const char* code;
    SystemLanguage language;
  };
  // Case, the separator, the region and an encoding suffix do not change the result, except for
  // Chinese: plain "zh" is Simplified and "zh-TW" Traditional, and in "zh-Hant-CN" the script
  // decides over the region.
  const Case cases[] = {
      {"fr", SystemLanguage::French},
      {"fr_CA", SystemLanguage::French},
      {"pt-BR", SystemLanguage::Portuguese},
      {"DE", SystemLanguage::German},
      {"ru_RU.UTF-8", SystemLanguage::Russian},
      {"pl", SystemLanguage::Polish},
      {"es-419", SystemLanguage::Spanish},
      {"zh", SystemLanguage::ChineseSimplified},
      {"zh-TW", SystemLanguage::ChineseTraditional},
      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
      {"nb", SystemLanguage::Norwegian},
      {"hi_IN", SystemLanguage::Hindi},
      {"xx", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemLanguageFromCode(c.code), c.language) << c.code;
  EXPECT_STREQ(SystemLanguageName(SystemLanguage::German), "German");
  EXPECT_STREQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
  EXPECT_STREQ(SystemLanguageName(SystemLanguage::Hindi), "Hindi");
  EXPECT_EQ(static_cast<int>(SystemLanguage::Hindi), 43);  // after every number the list had
  // A number outside the list still gets a printable name.
  EXPECT_STREQ(SystemLanguageName(static_cast<SystemLanguage>(99)), "Unknown");
}

TEST_F(LocaleChoice, AFrenchDevicePicksFrench) {
  device = SystemLanguage::French;
  LocalizationManager& manager = Manager(true);
  EXPECT_EQ(manager.CurrentLocale(), french.get());
  EXPECT_EQ(manager.Localize("play"), "Jouer");
  EXPECT_EQ(changes, 1);  // the choice at creation is announced
  // The Info line belongs to the fallback, so a direct match must stay silent.
  EXPECT_EQ(log.CountLevel(LogLevel::Info), 0);
}

TEST_F(LocaleChoice, AGermanDeviceGetsTheDefaultWithAnInformationLine) {
  device = SystemLanguage::German;
  LocalizationManager& manager = Manager(true);
  EXPECT_EQ(manager.CurrentLocale(), english.get());
  // German is not in the list, so the first entry is taken, and the line names both the language
  // sought and the one used.
  EXPECT_EQ(log.Count(LogLevel::Info, "No specific locale found for languageGerman. Using default : English"), 1);
}

TEST_F(LocaleChoice, UnknownMeansTheDevicesLanguage) {
  LocalizationManager& manager = Manager(false);
  // Changed after the manager was created, which shows that the device is asked at the time of
  // SetLanguage.
  device = SystemLanguage::French;
  manager.SetLanguage(SystemLanguage::Unknown);
  EXPECT_EQ(manager.CurrentLocale(), french.get());
  EXPECT_EQ(changes, 1);
}

TEST_F(LocaleChoice, WithoutAutoSetNoLocaleIsCurrentAndKeysReadHashes) {
  LocalizationManager& manager = Manager(false);
  EXPECT_EQ(manager.CurrentLocale(), nullptr);
  EXPECT_EQ(manager.Localize("play"), "#####");
  EXPECT_EQ(manager.Localize(""), "");
}

TEST_F(LocaleChoice, NoLocalesLogsAnErrorClearsTheLocaleAndAnnouncesNothing) {
  LocalizationManager& manager = Manager(false);
  // Makes French current first; otherwise finding no locale at the end would prove nothing.
  manager.SetLanguage(SystemLanguage::French);
  ASSERT_EQ(changes, 1);
  // The manager points at this same list, so it sees the change without being told.
  list.locales.clear();
  manager.SetLanguage(SystemLanguage::French);
  EXPECT_EQ(manager.CurrentLocale(), nullptr);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "No locale defined"), 1);
}

TEST_F(LocaleChoice, TestLocaleAndLocaleDefTestMakeALocaleCurrentWithoutASearch) {
  LocalizationManager& manager = Manager(false);
  auto polish = MakeLocale(SystemLanguage::Polish, "pl", {{"play", "Graj"}});
  // Polish is not in the list, so only the pointer passed in can make it current.
  manager.TestLocale(polish.get());
  EXPECT_EQ(manager.Localize("play"), "Graj");
  // Takes no manager: the locale reaches the running one by itself. Both calls announce a change,
  // hence 2 below.
  french->Test();
  EXPECT_EQ(manager.CurrentLocale(), french.get());
  EXPECT_EQ(changes, 2);
}

TEST_F(LocaleChoice, LocalizeFormatFillsArgumentsOrWarnsAndReturnsTheRawText) {
  LocalizationManager& manager = Manager(false);
  manager.SetLanguage(SystemLanguage::French);
  const std::array<std::string, 1> args{"12"};
  EXPECT_EQ(manager.LocalizeFormat("level", args), "Niveau 12");
  // With no arguments, index 0 is out of range, so the format fails and the text comes back with
  // its placeholder. The count of 1 below shows that the good call before it logged nothing.
  EXPECT_EQ(manager.LocalizeFormat("level", {}), "Niveau {0}");
  EXPECT_EQ(log.Count(LogLevel::Warning, "Locale key level does not match the required format"), 1);
  // A missing key's "#key#" has no placeholder: it formats to itself.
  EXPECT_EQ(manager.LocalizeFormat("nope", args), "#nope#");
}

TEST_F(LocaleChoice, ALocalizedLabelFollowsEveryChangeUntilItIsDestroyed) {
  LocalizationManager& manager = Manager(false);
  manager.SetLanguage(SystemLanguage::English);
  GameObject& label = engine.scene().CreateGameObject("label");
  label.AddComponent<engine::RectTransform>();
  auto& text = label.AddComponent<engine::Text>();
  label.AddComponent<TextWrapper>();
  auto& localized = label.AddComponent<LocalizedText>();
  // Set after the component was added, so the text has to be filled in during the step.
  localized.key = "play";
  engine.Step(0.016f);
  EXPECT_EQ(text.text(), "Play");

  manager.SetLanguage(SystemLanguage::French);
  // No step in between: the label is updated within SetLanguage through OnLangChanged, and
  // ChangeKey below rewrites it at once too.
  EXPECT_EQ(text.text(), "Jouer");
  localized.ChangeKey("missing");
  EXPECT_EQ(text.text(), "#missing#");
  localized.ChangeKey("");
  EXPECT_EQ(text.text(), "");

  // The fixture's own counting listener is included, so the check compares against this number
  // instead of expecting zero.
  const std::size_t listeners = manager.OnLangChanged.RuntimeListenerCount();
  engine.scene().Destroy(label);
  // Destroy is given a step to take effect before the listeners are counted again.
  engine.Step(0.016f);
  EXPECT_EQ(manager.OnLangChanged.RuntimeListenerCount(), listeners - 1);
  manager.SetLanguage(SystemLanguage::English);  // must not reach the destroyed label
}

TEST(DeviceLanguage, ReadsThePlatformsLanguageAndItsCommandLineOverride) {
  // Two classes share the name: the engine's holds a language code, and the toolkit's turns it
  // into a SystemLanguage.
  engine::DeviceLanguage::SetOverride("ru");
  EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::Russian);
  engine::DeviceLanguage::SetOverride("pt-BR");
  EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::Portuguese);
  DeviceLanguage::SetSource([] { return SystemLanguage::Polish; });
  EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::Polish) << "a test's source comes first";
  // The source and the override are both static, so both are cleared for the tests that follow.
  DeviceLanguage::SetSource({});
  engine::DeviceLanguage::SetOverride("");
}

TEST(PseudoLocale, AccentedTextsAreFortyPercentLongerAndKeepPlaceholdersAndTags) {
  struct Case {
    const char* text;
    const char* startsWith;
  };
  const Case cases[] = {
      {"Play", "[Þļåý"},
      {"Level {0} complete!", "[Ļéṽéļ {0} çöɱþļéţé!"},
      {"<b>Best</b>: {0}", "[<b>Ɓéšţ</b>: {0}"},
      {"Vibration", "[Ṽîƀŕåţîöñ"},  // padded past the filler's first accented letter
  };
  // Counts characters, not bytes: UTF-8 continuation bytes have the top bits 10 and are skipped.
  // "é" is the bytes C3 A9, and only C3 is counted.
  const auto characters = [](const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
  };
  for (const Case& c : cases) {
    const std::string pseudo = PseudoLocalize(c.text, PseudoLocaleKind::Accented);
    EXPECT_EQ(pseudo.rfind(c.startsWith, 0), 0u) << pseudo;
    EXPECT_EQ(pseudo.back(), ']') << pseudo;
    // Tags and placeholders count as one character each, as the label shows them.
    const std::size_t original = characters(std::regex_replace(c.text, std::regex("<[^>]*>|\\{\\d+\\}"), "#"));
    const std::size_t shown = characters(std::regex_replace(pseudo, std::regex("<[^>]*>|\\{\\d+\\}"), "#"));
    // Scaled by ten to stay in whole numbers: the result is at least 1.4 times the original and at
    // most one character more. "Play" has 4, so 56 to 66 allows only 6, which the two brackets
    // already reach. "Vibration" has 9, so 126 to 136 means 13: 11 with brackets, plus 2 of
    // filler.
    EXPECT_GE(shown * 10, original * 14) << pseudo;
    EXPECT_LE(shown * 10, original * 14 + 10) << pseudo;
    // Every byte sequence is a whole character: no lead byte without its continuation.
    for (std::size_t i = 0; i < pseudo.size(); ++i) {
      const auto b = static_cast<unsigned char>(pseudo[i]);
      // The first byte tells how long a character is: "ṽ" starts with E1 and takes 3 bytes.
      const std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      // Must hold before the loop below reads the following bytes, or a character cut off at the
      // end would lead past the text.
      ASSERT_LE(i + length, pseudo.size()) << pseudo;
      for (std::size_t k = 1; k < length; ++k)
        ASSERT_EQ(static_cast<unsigned char>(pseudo[i + k]) & 0xC0, 0x80) << pseudo;
      // Skips the continuation bytes; the loop's own increment adds the last one.
      i += length - 1;
    }
  }
  // An empty text gets neither brackets nor filler.
  EXPECT_EQ(PseudoLocalize("", PseudoLocaleKind::Accented), "");
}

TEST(PseudoLocale, RightToLeftTextsOverrideLetterRunsOnlyAndTheCodesNameThem) {
  // The text opens with a right-to-left mark, then an override and its closing mark enclose the
  // letters. The placeholder stays outside them and intact, so formatting can still find it.
  EXPECT_EQ(PseudoLocalize("Level {0}", PseudoLocaleKind::RightToLeft), "\u200F\u202ELevel\u202C {0}");
  EXPECT_EQ(PseudoLocaleFromCode("en-XA"), PseudoLocaleKind::Accented);
  EXPECT_EQ(PseudoLocaleFromCode("AR_XB"), PseudoLocaleKind::RightToLeft);
  EXPECT_EQ(PseudoLocaleFromCode("en"), std::nullopt);
}

TEST_F(LocaleChoice, APseudoLocaleIsMadeFromTheDefaultWhateverTheLanguage) {
  device = SystemLanguage::French;
  LocalizationManager& manager = Manager(false);
  // Takes effect at the next SetLanguage, which then builds the accented locale from English
  // although French is asked for: "Play" is accented below, not "Jouer".
  LocalizationManager::UsePseudoLocale(PseudoLocaleKind::Accented);
  manager.SetLanguage(SystemLanguage::French);
  // Switched off before the checks, because a failing ASSERT returns at once and would leave it on
  // for later tests. The locale already made stays current.
  LocalizationManager::UsePseudoLocale(std::nullopt);
  ASSERT_NE(manager.CurrentLocale(), nullptr);
  EXPECT_EQ(manager.CurrentLocale()->languageCode, "en-XA");
  EXPECT_EQ(manager.Localize("play").rfind("[Þļåý", 0), 0u) << manager.Localize("play");
  manager.SetLanguage(SystemLanguage::French);
  EXPECT_EQ(manager.CurrentLocale()->languageCode, "fr");
}

TEST_F(LocaleChoice, ARightToLeftLocaleMirrorsTheLayoutUntilTheManagerGoes) {
  auto arabic = MakeLocale(SystemLanguage::Arabic, "ar", {{"play", "العب"}});
  // Has to be in the list before SetLanguage searches it for Arabic.
  list.locales.push_back(arabic.get());
  GameObject& box = engine.scene().CreateGameObject("box");
  auto& rect = box.AddComponent<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = {0, 1};  // a corner button at the top left
  rect.pivot = {0, 1};
  rect.anchoredPosition = {20, -20};
  rect.sizeDelta = {100, 50};
  const engine::Rect parent{0, 0, 1000, 800};
  LocalizationManager& manager = Manager(false);
  manager.SetLanguage(SystemLanguage::Arabic);
  EXPECT_TRUE(engine::RectTransform::mirrored());
  // The kept layout follows the switch too, not only a fresh placement.
  EXPECT_FLOAT_EQ(rect.RectIn(parent).x, 1000 - 20 - 100);  // now at the top right
  EXPECT_FLOAT_EQ(rect.LaidOut(parent, 1, false).x, 1000 - 20 - 100);
  manager.SetLanguage(SystemLanguage::French);
  EXPECT_FALSE(engine::RectTransform::mirrored());
  EXPECT_FLOAT_EQ(rect.RectIn(parent).x, 20);
  EXPECT_FLOAT_EQ(rect.LaidOut(parent, 1, false).x, 20);
  // Turns mirroring on again, as the last check would otherwise hold even if the manager's end did
  // nothing.
  manager.SetLanguage(SystemLanguage::Arabic);
  // Destroyed at once, without a step. The mirrored flag is static, so if it stayed set it would
  // flip layouts built after this test.
  engine.scene().DestroyImmediate(manager.gameObject());
  EXPECT_FALSE(engine::RectTransform::mirrored());
}
