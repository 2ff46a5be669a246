// Every label of every screen in every shipped locale and both pseudo-locales, at every text
// size the settings offer, laid out in its own box on the 1080 x 1920 reference screen: none
// may overflow its box, reach out of it or need a character no font draws.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/AccessibilitySettings.h"
#include "game/core/run/RunScene.h"
#include "game/ui/ShippedScene.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"
#include "toolkit/localization/PseudoLocale.h"
#include "toolkit/ui/LocalizedText.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace loc = TAMRIK::PellorToolkit::Localization;

namespace {

std::string PathOf(const engine::GameObject& o) {
  std::string path = o.Name();
  for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
    path = t->gameObject().Name() + "/" + path;
  return path;
}

/// The text a label shows in locale: its key's text, a counter's format with wide numbers in
/// its placeholders, or the label's own text when the code writes numbers or names into it.
std::string TextIn(const engine::Text& label, const loc::LocaleDef& locale) {
  static const std::regex placeholder(R"(\{\d+\})");
  const engine::GameObject& o = label.gameObject();
  if (const auto* localized = o.GetComponent<loc::LocalizedText>())
    return std::regex_replace(loc::LocalizationUtils::Localize(&locale, localized->key), placeholder, "88888");
  if (const auto* counter = o.GetComponent<TAMRIK::PellorToolkit::UI::UIIncrementableCounter>()) {
    const std::string format =
        counter->localized ? loc::LocalizationUtils::Localize(&locale, counter->strFormat) : counter->strFormat;
    return std::regex_replace(format.empty() ? std::string("{0}") : format, placeholder, "88888");
  }
  return label.text();
}

struct Fault {
  std::string where;
  std::string what;
};

}  // namespace

TEST(LabelLayout, EveryLabelFitsItsBoxInEveryLocaleAtEveryTextSize) {
  engine::Screen::SetSize(1080, 1920);
  testsupport::ShippedScene g;
  loc::LocalizationManager* manager = loc::LocalizationManager::Instance().Get();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->localesList);
  ASSERT_EQ(manager->localesList->locales.size(), 13u);
  // The shipped locales and the two pseudo-locales made from the default one.
  std::vector<std::unique_ptr<loc::LocaleDef>> pseudo;
  std::vector<const loc::LocaleDef*> locales;
  for (const auto& ref : manager->localesList->locales) locales.push_back(ref.Get());
  for (loc::PseudoLocaleKind kind : {loc::PseudoLocaleKind::Accented, loc::PseudoLocaleKind::RightToLeft}) {
    pseudo.push_back(loc::MakePseudoLocale(*locales.front(), kind));
    locales.push_back(pseudo.back().get());
  }
  engine::GameObject* ui = g.engine->scene().Find("GameUI");
  ASSERT_NE(ui, nullptr);
  std::vector<engine::Text*> labels;
  ui->GetComponentsInChildren(labels, true);
  ASSERT_GT(labels.size(), 60u) << "every screen's labels, shown or not";
  const engine::Canvas* canvas = ui->GetComponent<engine::Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;

  std::vector<Fault> faults;
  std::size_t laidOut = 0;
  for (const loc::LocaleDef* locale : locales) {
    engine::Font::SetLanguage(locale->languageCode);
    for (int percent : AccessibilitySettings::kTextScales) {
      engine::Text::SetSizeScale(static_cast<float>(percent) / 100.0f);
      for (engine::Text* label : labels) {
        const auto* rect = label->gameObject().GetComponent<engine::RectTransform>();
        const std::string text = TextIn(*label, *locale);
        if (!rect || text.empty()) continue;
        label->SetText(text);
        label->Layout(rect->GetScreenRect(), scale);
        ++laidOut;
        const std::string where = locale->languageCode + " " + std::to_string(percent) + "% " +
                                  PathOf(label->gameObject()) + " \"" + text + "\"";
        if (label->overflows()) faults.push_back({where, "overflows its box"});
        if (label->clipped()) faults.push_back({where, "reaches out of its box"});
        if (!label->missingCharacters().empty()) faults.push_back({where, "has characters no font draws"});
      }
    }
  }
  engine::Text::SetSizeScale(1);
  engine::Font::SetLanguage("");
  EXPECT_GT(laidOut, 15u * 3u * 40u);
  for (const Fault& f : faults) ADD_FAILURE() << f.where << ": " << f.what;
  EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit";
}
