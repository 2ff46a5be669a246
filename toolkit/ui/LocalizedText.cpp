// Writing a localized label and following the manager's changes of locale.
#include "toolkit/ui/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace TAMRIK::PellorToolkit::Localization {

// Resolves a key to text in the current locale and writes it through the wrapper found at
// creation. The first frame writes once and then subscribes, so a later locale change or a new key
// repeats the same write.
void LocalizedText::OnCreated() { text = GetComponent<TextWrapper>(); }

void LocalizedText::OnFirstFrame() {
  ApplyLocalization();
  if (auto manager = LocalizationManager::Instance())
    manager->OnLangChanged.AddListener(*this, [this] { ApplyLocalization(); });
}

void LocalizedText::ApplyLocalization() {
  // Stays empty for an empty key, so the label is cleared rather than left with its old text.
  std::string value;
  if (!key.empty()) {
    auto manager = LocalizationManager::Instance();
    value = LocalizationUtils::Localize(manager ? manager->CurrentLocale() : nullptr, key);
  }
  if (text) text->SetText(value);
}

void LocalizedText::ChangeKey(const std::string& newKey) {
  key = newKey;
  ApplyLocalization();
}

}  // namespace TAMRIK::PellorToolkit::Localization
