// The shipped locales: English first, one locale per language, every key in every locale with
// a text that keeps the placeholders of the English one.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/SystemLanguage.h"

using namespace TAMRIK::PellorToolkit::Localization;

namespace {

std::multiset<std::string> Placeholders(const std::string& text) {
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
    EXPECT_TRUE(languages.insert(locale.language).second) << name << " is listed twice";
    EXPECT_EQ(SystemLanguageFromCode(locale.languageCode), locale.language) << name;
    EXPECT_EQ(locale.keys.size(), english.keys.size()) << name << " has keys English lacks";
    for (const auto& [key, text] : english.keys) {
      auto it = locale.keys.find(key);
      if (it == locale.keys.end()) {
        ADD_FAILURE() << name << " lacks " << key;
        continue;
      }
      EXPECT_FALSE(it->second.empty()) << name << ": " << key;
      EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << name << ": " << key;
    }
  }
  for (SystemLanguage l : {SystemLanguage::French, SystemLanguage::German, SystemLanguage::Spanish,
                           SystemLanguage::Portuguese, SystemLanguage::Russian, SystemLanguage::Polish})
    EXPECT_TRUE(languages.contains(l)) << SystemLanguageName(l);
}
