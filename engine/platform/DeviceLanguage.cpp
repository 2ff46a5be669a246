// The device language from SDL's preferred locales, with the command line's override.
#include "engine/platform/DeviceLanguage.h"

#include <SDL2/SDL.h>

#include <cctype>

#include "engine/core/EngineContext.h"

namespace engine {
namespace {
// Answers an override kept in the current context if there is one, otherwise a system code worked
// out on the first call that needs it and then kept for the whole process. Both go through
// Normalize, which is the test of whether a locale name is usable.
struct OverrideState {
  std::string code;
};
std::string& Override() { return EngineContext::Current().Get<OverrideState>().code; }
std::string SystemCode() {
  std::string code;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // SDL ends the list with an entry whose language is null. Entries that Normalize refuses leave
    // code empty, so the search moves on.
    for (const SDL_Locale* l = locales; l->language && code.empty(); ++l) code = DeviceLanguage::Normalize(l->language);
    SDL_free(locales);
  }
  return code.empty() ? "en" : code;
}
}  // namespace

std::string DeviceLanguage::Normalize(const std::string& locale) {
  if (locale.size() < 2 || !std::isalpha(static_cast<unsigned char>(locale[0])) ||
      !std::isalpha(static_cast<unsigned char>(locale[1])))
    return "";
  // A third letter means a longer code, so "eng" is refused while "fr_CA" passes.
  if (locale.size() > 2 && std::isalpha(static_cast<unsigned char>(locale[2]))) return "";
  return {static_cast<char>(std::tolower(static_cast<unsigned char>(locale[0]))),
          static_cast<char>(std::tolower(static_cast<unsigned char>(locale[1])))};
}

std::string DeviceLanguage::Code() {
  if (!Override().empty()) return Override();
  static const std::string system = SystemCode();
  return system;
}

void DeviceLanguage::SetOverride(const std::string& code) {
  const std::string normal = Normalize(code);
  // Text that Normalize refuses is kept as given; an empty one therefore clears the override.
  Override() = normal.empty() ? code : normal;
}

}  // namespace engine
