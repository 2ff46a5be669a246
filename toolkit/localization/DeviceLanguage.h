// DeviceLanguage: the language the player's device is set to, as the toolkit's language
// enumeration: the engine's device language (or --lang), unless a test put its own answer in.
#pragma once

#include <functional>

#include "toolkit/localization/SystemLanguage.h"

namespace TAMRIK::PellorToolkit::Localization {

class DeviceLanguage {
 public:
  using Source = std::function<SystemLanguage()>;

  /// The device's language now, Unknown when the platform cannot tell.
  static SystemLanguage Current();
  /// Replaces where the language comes from; an empty source restores the platform's.
  static void SetSource(Source source);
};

}  // namespace TAMRIK::PellorToolkit::Localization
