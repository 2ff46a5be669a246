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
#include <string_view>
#include <utility>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

struct FolderState {
  std::optional<std::string> folder;
};
std::optional<std::string>& Folder() { return EngineContext::Current().Get<FolderState>().folder; }

/// The data folder's lock, held until the context that took it ends.
struct LockState {
  int fd = -1;
  bool refused = false;
  LockState() = default;
  LockState(const LockState&) = delete;
  LockState& operator=(const LockState&) = delete;
  ~LockState() { Release(); }
  void Release() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    refused = false;
  }
};
LockState& TheLock() { return EngineContext::Current().Get<LockState>(); }

// "<name>.<process id>-<n>.tmp", the name Files gives the temporary file of an atomic write.
// Other files, even ending in ".tmp", are not the game's: the data folder may be shared.
bool IsAtomicWriteTemporary(const std::string& name) {
  constexpr std::string_view kSuffix = ".tmp";
  if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix)) return false;
  const std::string stem = name.substr(0, name.size() - kSuffix.size());
  const std::size_t dot = stem.find_last_of('.');
  if (dot == std::string::npos) return false;
  const std::string tag = stem.substr(dot + 1);
  const std::size_t dash = tag.find('-');
  auto digits = [](const std::string& t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  };
  return dash != std::string::npos && digits(tag.substr(0, dash)) && digits(tag.substr(dash + 1));
}

// Only the lock holder may remove them: no other process is writing through them then.
void RemoveLeftoverTemporaryFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it.depth() >= 2) it.disable_recursion_pending();
    std::error_code fileError;
    if (IsAtomicWriteTemporary(it->path().filename().string()) && it->is_regular_file(fileError))
      fs::remove(it->path(), fileError);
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
  TheLock().Release();
}

bool PersistentDataFolder::Lock() {
  LockState& lock = TheLock();
  if (lock.fd >= 0) return true;
  const std::string& folder = Path();
  const std::string path = Files::Join(folder, ".lock");
  // Never through a link planted under the lock's name: opening would create or lock a file
  // wherever it points. Such a link is not the game's and is replaced by the lock file itself.
  constexpr int kFlags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(path.c_str(), kFlags, 0644);
  if (fd < 0 && errno == ELOOP && ::unlink(path.c_str()) == 0) fd = ::open(path.c_str(), kFlags, 0644);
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
