// DeviceLanguage: where the toolkit reads the language the player's device is set to. The
// program's platform layer supplies it; tests put their own answer in its place.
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
