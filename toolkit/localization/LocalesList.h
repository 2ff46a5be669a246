// LocalesList: the definition asset listing the languages the game ships; the first one is
// the default, used when the device's language has no locale of its own.
#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"
#include "toolkit/localization/LocaleDef.h"

namespace TAMRIK::PellorToolkit::Localization {

class LocalesList : public engine::Asset {
 public:
  std::vector<engine::Ref<LocaleDef>> locales;

  template <class V>
  void Fields(V& v) {
    v("locales", locales);
  }
};

}  // namespace TAMRIK::PellorToolkit::Localization
