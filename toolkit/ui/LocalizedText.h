// LocalizedText: keeps the label of its object in the current language: it writes the text of
// its key through the object's TextWrapper, again after every change of locale.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/ui/TextWrapper.h"

namespace TAMRIK::PellorToolkit::Localization {

class LocalizedText : public engine::Component {
 public:
  std::string key;
  /// Replaced at creation by the wrapper on this object (none when it has none).
  engine::Ref<TextWrapper> text;

  template <class V>
  void Fields(V& v) {
    v("key", key);
  }

  /// Writes the text of key in the current locale ("" for an empty key).
  void ApplyLocalization();
  void ChangeKey(const std::string& newKey);

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
};

}  // namespace TAMRIK::PellorToolkit::Localization
