// LocalizationManager: the scene singleton that holds the current locale, picks it from the
// device's language (falling back to the first listed locale) and announces every change.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/events/EditorEvent.h"
#include "toolkit/UniqueInstance.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/PseudoLocale.h"
#include "toolkit/localization/SystemLanguage.h"

namespace TAMRIK::PellorToolkit::Localization {

/// Whether the locale's language is written right to left (its interface lays out mirrored).
bool IsRightToLeft(const LocaleDef& locale);

class LocalizationManager : public UniqueInstance<LocalizationManager> {
 public:
  engine::Ref<LocalesList> localesList;
  /// Choose the locale of the device's language at creation.
  bool autoSetLang = false;
  /// Raised after every change of the current locale.
  engine::EditorEvent<> OnLangChanged;

  template <class V>
  void Fields(V& v) {
    v("localesList", localesList);
    v("autoSetLang", autoSetLang);
    v("OnLangChanged", OnLangChanged);
  }

  /// The locale in use; none until a language is set.
  LocaleDef* CurrentLocale() const { return currentLocale_.Get(); }

  /// The first listed locale serving lang, else the first of the list (with an information
  /// line); Unknown means the device's language. With no locales: the error "No locale
  /// defined", no current locale and no announcement.
  void SetLanguage(SystemLanguage lang);
  /// Makes locale current as it is, without a search, and announces it.
  void TestLocale(LocaleDef* locale);
  /// From now on, every locale SetLanguage picks is replaced by its pseudo-locale of kind
  /// (for trying layouts: "--lang en-XA"); none goes back to the real ones. For every manager.
  static void UsePseudoLocale(std::optional<PseudoLocaleKind> kind);

  std::string Localize(std::string_view key) const;
  /// The localized text of key as a format over args ("{0}", "{1}"...). A format that is
  /// broken or asks for more arguments logs the warning "Locale key KEY does not match the
  /// required format" and comes back unformatted.
  std::string LocalizeFormat(std::string_view key, std::span<const std::string> args) const;

 protected:
  void AwakeInstance() override;
  /// The interface goes back to left to right and the default letter forms with the manager.
  void OnDestroyed() override;

 private:
  engine::Ref<LocaleDef> currentLocale_;
  std::unique_ptr<LocaleDef> pseudoLocale_;
};

}  // namespace TAMRIK::PellorToolkit::Localization
