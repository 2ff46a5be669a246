// Trying a locale out on the scene's localization manager.
#include "toolkit/localization/LocaleDef.h"

#include "toolkit/localization/LocalizationManager.h"

namespace TAMRIK::PellorToolkit::Localization {

void LocaleDef::Test() {
  if (auto manager = LocalizationManager::Instance()) manager->TestLocale(this);
}

}  // namespace TAMRIK::PellorToolkit::Localization
