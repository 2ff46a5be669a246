// Chooses and remembers the persistent data folder; the platform folder comes from SDL, which
// knows each system's convention (XDG data home, the app's internal files folder on Android,
// iOS Library).
#include "engine/platform/PersistentDataFolder.h"

#include <SDL.h>

#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

std::optional<std::string>& Folder() {
  static std::optional<std::string> folder;
  return folder;
}

void DropTrailingSlashes(std::string& path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
}

std::string PlatformFolder() {
#if defined(__ANDROID__)
  // The app's own internal files folder: private to the app, kept across updates, removed
  // with the app, and needing no storage permission.
  if (const char* internal = SDL_AndroidGetInternalStoragePath()) {
    std::string path = internal;
    DropTrailingSlashes(path);
    return path;
  }
  Log::Warning(std::string("No internal storage folder from Android (") + SDL_GetError() +
               "); using the working folder");
  return ".";
#else
  char* pref = SDL_GetPrefPath("TAMRIK", "Runner");
  if (!pref) {
    Log::Warning(std::string("No persistent data folder from the platform (") + SDL_GetError() +
                 "); using the working folder");
    return ".";
  }
  std::string path = pref;
  SDL_free(pref);
  DropTrailingSlashes(path);
  return path;
#endif
}

}  // namespace

void PersistentDataFolder::Set(std::string path) {
  DropTrailingSlashes(path);
  if (path.empty()) {
    Folder().reset();
    return;
  }
  if (!Files::CreateDirectories(path)) Log::Warning("Could not create the persistent data folder " + path);
  Folder() = std::move(path);
}

const std::string& PersistentDataFolder::Path() {
  std::optional<std::string>& folder = Folder();
  if (!folder) folder = PlatformFolder();
  return *folder;
}

void PersistentDataFolder::Reset() { Folder().reset(); }

}  // namespace engine
