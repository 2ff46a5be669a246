// Choosing the current locale from the device's language, and the manager's lookups.
#include "toolkit/localization/LocalizationManager.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/localization/DeviceLanguage.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace TAMRIK::PellorToolkit::Localization {
namespace {
struct PseudoState {
  std::optional<PseudoLocaleKind> kind;
};
std::optional<PseudoLocaleKind>& PseudoKind() { return engine::EngineContext::Current().Get<PseudoState>().kind; }

// Shared scripts (Chinese characters in Japanese) take the locale's letter forms, and a
// right-to-left language lays the interface out mirrored.
void ApplyScriptSettings(const LocaleDef* locale) {
  engine::Font::SetLanguage(locale ? locale->languageCode : std::string());
  engine::RectTransform::SetMirrored(locale && IsRightToLeft(*locale));
}
}  // namespace

bool IsRightToLeft(const LocaleDef& locale) {
  return locale.language == SystemLanguage::Arabic || locale.language == SystemLanguage::Hebrew ||
         PseudoLocaleFromCode(locale.languageCode) == PseudoLocaleKind::RightToLeft;
}

void LocalizationManager::UsePseudoLocale(std::optional<PseudoLocaleKind> kind) { PseudoKind() = kind; }

// Turns a requested language into one of the listed locales, stores it in currentLocale_ and
// raises OnLangChanged so that listeners can look their texts up again. At creation this runs only
// with autoSetLang; otherwise no locale is current until SetLanguage or TestLocale is called.
// Until then Localize returns "#####" for a non-empty key.
void LocalizationManager::AwakeInstance() {
  if (autoSetLang) SetLanguage(DeviceLanguage::Current());
}

void LocalizationManager::OnDestroyed() { ApplyScriptSettings(nullptr); }

void LocalizationManager::SetLanguage(SystemLanguage lang) {
  currentLocale_ = nullptr;
  LocalesList* list = localesList.Get();
  // A listed locale whose file is gone counts as absent; the default is the first one alive.
  LocaleDef* first = nullptr;
  if (list)
    for (const engine::Ref<LocaleDef>& locale : list->locales)
      if (locale) {
        first = locale.Get();
        break;
      }
  if (!first) {
    engine::Log::Error("No locale defined", this);
    return;
  }
  if (lang == SystemLanguage::Unknown) lang = DeviceLanguage::Current();
  for (const engine::Ref<LocaleDef>& locale : list->locales)
    if (locale && locale->language == lang) {
      currentLocale_ = locale;
      break;
    }
  if (!currentLocale_) {
    currentLocale_ = first;
    engine::Log::Info(std::string("No specific locale found for language") + SystemLanguageName(lang) +
                          ". Using default : " + SystemLanguageName(first->language),
                      this);
  }
  if (PseudoKind()) {
    // Made from the default locale, whose texts every layout was designed with.
    pseudoLocale_ = MakePseudoLocale(*first, *PseudoKind());
    currentLocale_ = pseudoLocale_.get();
  }
  ApplyScriptSettings(currentLocale_.Get());
  OnLangChanged.Invoke();
}

void LocalizationManager::TestLocale(LocaleDef* locale) {
  currentLocale_ = locale;
  ApplyScriptSettings(locale);
  OnLangChanged.Invoke();
}

std::string LocalizationManager::Localize(std::string_view key) const {
  return LocalizationUtils::Localize(CurrentLocale(), key);
}

std::string LocalizationManager::LocalizeFormat(std::string_view key, std::span<const std::string> args) const {
  std::string format = Localize(key);
  std::string out;
  if (LocalizationUtils::Format(format, args, out)) return out;
  engine::Log::Warning("Locale key " + std::string(key) + " does not match the required format", this);
  return format;
}

}  // namespace TAMRIK::PellorToolkit::Localization
