// The shipped locales: English first, one locale per language, every key in every locale with
// a text that keeps the placeholders of the English one; a scene's manager picks among them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/localization/DeviceLanguage.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/SystemLanguage.h"

using namespace TAMRIK::PellorToolkit::Localization;

namespace {

// Checks the locale files in the assets folder, first as data and then in a running scene. The
// data test takes the first locale as the reference and compares the keys and numbered
// placeholders of the others with it; placeholders are gathered in a multiset, so a translation
// may reorder them but not drop or repeat one. The scene test builds a manager and a label from a
// template for each device language and reads the text the label ends up with. Both register the
// types before loading, and both use paths relative to the working directory, which must contain
// assets.
std::multiset<std::string> Placeholders(const std::string& text) {
  // Matches digits alone between braces: "{0}" counts, while a form with a width or format such as
  // "{0:N0}" would not.
  static const std::regex placeholder(R"(\{\d+\})");
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

}  // namespace

TEST(LocaleContent, EveryShippedLocaleHasEveryKeyWithTheSamePlaceholders) {
  engine::RegisterEngineTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  engine::AssetDatabase assets("assets");
  std::string error;
  LocalesList* list = assets.Load<LocalesList>("locales/LocalesList.json", &error);
  ASSERT_NE(list, nullptr) << error;
  // Stops the test here on a short list, since the next lines read its first entry.
  ASSERT_GE(list->locales.size(), 7u);
  ASSERT_TRUE(list->locales[0]);
  const LocaleDef& english = *list->locales[0];
  EXPECT_EQ(english.language, SystemLanguage::English) << "the default locale comes first";

  // The keys the game's screens use.
  for (const char* key : {"play",   "level",     "best_score",     "score",     "retry",
                          "revive", "continue",  "victory",        "game_over", "settings",
                          "sound",  "vibration", "privacy_policy", "version",   "hold_to_slow_time",
                          "pause",  "resume",    "quit",           "no_thanks", "watch_video"})
    EXPECT_TRUE(english.keys.contains(key)) << key;

  std::set<SystemLanguage> languages;
  for (const auto& ref : list->locales) {
    ASSERT_TRUE(ref);
    const LocaleDef& locale = *ref;
    const std::string name = locale.languageCode;
    // insert reports false in second when the language is already in the set.
    EXPECT_TRUE(languages.insert(locale.language).second) << name << " is listed twice";
    // The code and the language are stored separately in each locale, so they could drift apart.
    EXPECT_EQ(SystemLanguageFromCode(locale.languageCode), locale.language) << name;
    // Together with the loop below, which looks up each English key, equal sizes mean equal key
    // sets. One extra key and one missing key would pass here, but the missing one is reported
    // below.
    EXPECT_EQ(locale.keys.size(), english.keys.size()) << name << " has keys English lacks";
    for (const auto& [key, text] : english.keys) {
      auto it = locale.keys.find(key);
      if (it == locale.keys.end()) {
        // A non-fatal failure, so one run lists every gap; the continue keeps the end iterator
        // from being read.
        ADD_FAILURE() << name << " lacks " << key;
        continue;
      }
      EXPECT_FALSE(it->second.empty()) << name << ": " << key;
      EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << name << ": " << key;
    }
  }
  for (SystemLanguage l :
       {SystemLanguage::French, SystemLanguage::German, SystemLanguage::Spanish, SystemLanguage::Portuguese,
        SystemLanguage::Russian, SystemLanguage::Polish, SystemLanguage::Japanese, SystemLanguage::Korean,
        SystemLanguage::ChineseSimplified, SystemLanguage::Arabic, SystemLanguage::Hindi, SystemLanguage::Turkish})
    EXPECT_TRUE(languages.contains(l)) << SystemLanguageName(l);
}

TEST(LocaleContent, ASceneManagerWithTheShippedListFollowsTheDevice) {
  engine::RegisterEngineTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  testsupport::TempDir dir;
  // With its default options, copy takes the files directly in the folder and does not descend
  // into subfolders. The copy puts the locales and the template below under one content root.
  std::filesystem::copy("assets/locales", dir.Path() + "/locales");
  // autoSetLang makes the manager choose by itself, so the test never calls SetLanguage.
  dir.Write("templates/Localization.json", R"({"name": "localization", "components": [
      {"$type": "LocalizationManager", "localesList": "locales/LocalesList.json", "autoSetLang": true}],
    "children": [{"name": "label", "components": [
      {"$type": "RectTransform"}, {"$type": "Text"}, {"$type": "TextWrapper"},
      {"$type": "LocalizedText", "key": "hold_to_slow_time"}]}]})");
  struct Case {
    SystemLanguage device;
    const char* text;
  };
  // The texts repeat what the locale files hold under "hold_to_slow_time"; rewording that key in
  // one of these languages means changing it here too.
  const Case cases[] = {
      {SystemLanguage::Russian, "Удерживайте, чтобы замедлить время"},
      {SystemLanguage::Polish, "Przytrzymaj, aby spowolnić czas"},
      {SystemLanguage::Hindi, "समय धीमा करने के लिए दबाए रखें"},
      {SystemLanguage::Arabic, "اضغط مطولاً لإبطاء الوقت"},
      {SystemLanguage::Thai, "Hold to slow down time"},  // not shipped: the default
  };
  for (const Case& c : cases) {
    // Set before the scene exists, because the manager asks for the device's language when it
    // starts. The lambda refers to this loop's case, so it must be replaced or dropped before the
    // table goes.
    DeviceLanguage::SetSource([&c] { return c.device; });
    testsupport::LogCapture log;
    // A new engine and database for each case, so no manager from the previous language is left.
    engine::Engine engine;
    engine::AssetDatabase assets(dir.Path());
    std::string error;
    engine::GameObject* root = assets.Load<engine::GameObject>("templates/Localization.json", &error);
    ASSERT_NE(root, nullptr) << error;
    engine::GameObject& instance = engine::Instantiate(*root, nullptr);
    // The text is read only after a step, which gives the new components their first frame.
    engine.Step(0.02f);
    const engine::Text* label = instance.transform().Find("label")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(label->text(), c.text) << SystemLanguageName(c.device);
  }
  DeviceLanguage::SetSource({});
}
