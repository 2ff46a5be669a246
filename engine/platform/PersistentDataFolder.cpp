// Chooses and remembers the persistent data folder; the platform folder comes from SDL, which
// knows each system's convention (XDG data home, the app's internal files folder on Android,
// iOS Library).
#include "engine/platform/PersistentDataFolder.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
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

struct LockState {
  int fd = -1;
  bool refused = false;
};
LockState& TheLock() {
  static LockState lock;
  return lock;
}

// Temporary files of atomic writes end in ".tmp"; only the lock holder may remove them.
void RemoveLeftoverTemporaryFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it.depth() > 2) it.disable_recursion_pending();
    std::error_code fileError;
    if (it->path().extension() == ".tmp" && it->is_regular_file(fileError)) fs::remove(it->path(), fileError);
  }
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

void PersistentDataFolder::Reset() {
  Folder().reset();
  LockState& lock = TheLock();
  if (lock.fd >= 0) ::close(lock.fd);
  lock = LockState{};
}

bool PersistentDataFolder::Lock() {
  LockState& lock = TheLock();
  if (lock.fd >= 0) return true;
  const std::string& folder = Path();
  const std::string path = Files::Join(folder, ".lock");
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Warning("Could not create the lock file " + path + ": " + std::strerror(errno));
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) {
      lock.refused = true;
      Log::Error("The data folder " + folder +
                 " is in use by another instance of the game; this one runs without saving");
      return false;
    }
    Log::Warning("Could not lock the data folder " + folder + ": " + std::strerror(code));
    return true;
  }
  lock.fd = fd;
  RemoveLeftoverTemporaryFiles(folder);
  return true;
}

bool PersistentDataFolder::WritesAllowed() { return !TheLock().refused; }

}  // namespace engine
