// DeviceLanguage: the language the player's device is set to, as a lower-case two-letter code
// ("en", "fr", "ru"), from the system's preferred locales, unless the command line overrides it.
#pragma once

#include <string>

namespace engine {

class DeviceLanguage {
 public:
  /// The override when one is set; otherwise the first of the system's preferred locales
  /// (read once, SDL must be initialised or it starts its locale support itself); "en" when
  /// the system gives none.
  static std::string Code();
  /// Sets the code Code answers ("--lang CODE"); empty goes back to the system's.
  static void SetOverride(const std::string& code);
  /// "fr_CA", "FR-ca" or "fr" to "fr"; empty for anything that does not start with two letters.
  static std::string Normalize(const std::string& locale);
};

}  // namespace engine
