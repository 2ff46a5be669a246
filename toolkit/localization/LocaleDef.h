// LocaleDef: the definition asset of one language: which device language it serves, its
// short code, and its texts by key.
#pragma once

#include <string>

#include "engine/assets/Asset.h"
#include "toolkit/SerializableDictionary.h"
#include "toolkit/localization/SystemLanguage.h"

namespace TAMRIK::PellorToolkit::Localization {

/// Key to text; stored as parallel "keys" and "values" lists.
using KeysDic = SerializableDictionary<std::string, std::string>;

class LocaleDef : public engine::Asset {
 public:
  SystemLanguage language = SystemLanguage::English;
  /// For display ("en", "fr").
  std::string languageCode;
  KeysDic keys;

  template <class V>
  void Fields(V& v) {
    v("language", language);
    v("languageCode", languageCode);
    v("keys", keys);
  }

  /// Tries the locale out: makes it current on the scene's localization manager, which then
  /// announces the change. Does nothing without a manager.
  void Test();
};

}  // namespace TAMRIK::PellorToolkit::Localization
