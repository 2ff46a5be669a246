// The file watcher: inotify watches on every folder of the tree (new folders watched as they
// come), or a periodic scan of sizes and modification times, and the quiet period of a batch.
#include "engine/platform/FileWatcher.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>

#if defined(__linux__) && !defined(__ANDROID__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
// Collects the paths of changed files below a root and hands them out in batches. Start picks the
// source: inotify watches, or a first scan that later scans are compared with. Poll does the rest
// on the caller's thread: it reads the events or rescans, both of which feed Note, and returns the
// pending paths once no change has been noted for the quiet period. Nothing is gathered between
// calls to Poll, and Start has to come before the first one.
#define RUNNER_HAS_INOTIFY 1
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kScanSeconds = 0.25;

// Works on the path text alone, without touching the disk: "data/ui/a.png" below "data" gives
// "ui/a.png".
std::string Relative(const fs::path& path, const fs::path& root) {
  return path.lexically_relative(root).generic_string();
}

}  // namespace

struct FileWatcher::Impl {
  fs::path root;
  double quietSeconds;
  Mode mode;
  // A set, so the several events of one save leave one entry and the batch comes out sorted.
  std::set<std::string> pending;
  // One time for the whole batch: a change to one file restarts the wait for all of them.
  Clock::time_point lastChange;
  // Scanning: size and modification time of every file at the last scan.
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> stamps;
  Clock::time_point lastScan;
  // Below zero means scanning. Poll and Notified go by this, not by mode, because Notify can fall
  // back to scanning.
  int inotifyFd = -1;
  std::unordered_map<int, std::string> folders;  // watch descriptor -> folder below the root

  // A scratch name returns before lastChange is set, so an editor's swap file neither joins a
  // batch nor holds it open.
  void Note(const std::string& relative) {
    const std::string name = fs::path(relative).filename().string();
    if (IsEditorScratch(name)) return;
    pending.insert(relative);
    lastChange = Clock::now();
  }

  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Scan() const {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      // Kept apart from ec, which ends the walk: trouble with one file, such as its removal during
      // the scan, must not stop the others from being read.
      std::error_code fileError;
      if (!it->is_regular_file(fileError)) continue;
      const auto size = it->file_size(fileError);
      const auto time = it->last_write_time(fileError);
      if (!fileError) out[Relative(it->path(), root)] = {size, time};
    }
    return out;
  }

  // Compares both ways: a path that is new or has another stamp was created or written, and a path
  // found only in the old stamps was removed. The old stamps can be replaced only after both
  // loops.
  void Rescan() {
    auto now = Scan();
    for (const auto& [path, stamp] : now) {
      auto old = stamps.find(path);
      if (old == stamps.end() || old->second != stamp) Note(path);
    }
    for (const auto& [path, stamp] : stamps)
      if (!now.count(path)) Note(path);
    stamps = std::move(now);
  }

#if defined(RUNNER_HAS_INOTIFY)
  static constexpr std::uint32_t kEvents =
      IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;

  bool WatchTree(const fs::path& folder, std::string* error) {
    // The watch is added before the folder is listed, so an entry created in between is seen by
    // the listing or by an event.
    const int wd = inotify_add_watch(inotifyFd, folder.c_str(), kEvents);
    if (wd < 0) {
      if (error) *error = "cannot watch \"" + folder.string() + "\": " + std::strerror(errno);
      return false;
    }
    // inotify gives the same descriptor for a folder it already watches, so watching one twice
    // only writes its entry again.
    folders[wd] = folder == root ? std::string() : Relative(folder, root);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeError;
      // is_directory follows links, hence the second test: a link back to a parent folder would
      // otherwise recurse without end.
      if (it->is_directory(typeError) && !it->is_symlink(typeError) && !WatchTree(it->path(), error)) return false;
    }
    return true;
  }

  void ReadEvents() {
    // Events are read in place through a cast, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
      const ssize_t got = read(inotifyFd, buffer, sizeof buffer);
      if (got <= 0) return;  // EAGAIN: nothing more for now
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // Advances before the checks below, since each continue relies on it. len counts the name
        // with its padding.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        auto folder = folders.find(event->wd);
        // The kernel sends this when a watch is gone, for instance because its folder was deleted.
        if (event->mask & IN_IGNORED) {
          if (folder != folders.end()) folders.erase(folder);
          continue;
        }
        // An event without a name concerns the watched folder itself, not an entry in it.
        if (folder == folders.end() || event->len == 0) continue;
        const std::string relative = folder->second.empty() ? event->name : folder->second + "/" + event->name;
        if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO))) {
          // A folder that arrives whole (copied or moved in) may already hold files.
          WatchTree(root / relative, nullptr);
          std::error_code ec;
          for (fs::recursive_directory_iterator it(root / relative, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec)) Note(Relative(it->path(), root));
          continue;
        }
        if (event->mask & IN_ISDIR) continue;
        Note(relative);
      }
    }
  }
#endif
};

FileWatcher::FileWatcher(std::string root, double quietSeconds, Mode mode) : impl_(std::make_unique<Impl>()) {
  impl_->root = fs::path(std::move(root));
  impl_->quietSeconds = quietSeconds;
  impl_->mode = mode;
}

FileWatcher::~FileWatcher() {
#if defined(RUNNER_HAS_INOTIFY)
  // Closing the descriptor also drops all of its watches.
  if (impl_->inotifyFd >= 0) close(impl_->inotifyFd);
#endif
}

// Failing to set up inotify leads to scanning, not to false; only a root that is not a folder
// makes this fail. Notified tells which source is in use.
bool FileWatcher::Start(std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(impl_->root, ec)) {
    if (error) *error = "no folder to watch at \"" + impl_->root.string() + "\"";
    return false;
  }
#if defined(RUNNER_HAS_INOTIFY)
  if (impl_->mode == Mode::Notify) {
    impl_->inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (impl_->inotifyFd >= 0 && impl_->WatchTree(impl_->root, error)) return true;
    // Out of watches or descriptors: scanning still works, more slowly.
    if (impl_->inotifyFd >= 0) close(impl_->inotifyFd);
    impl_->inotifyFd = -1;
    impl_->folders.clear();
  }
#endif
  // The starting point for Rescan: files already there are not reported as new.
  impl_->stamps = impl_->Scan();
  impl_->lastScan = Clock::now();
  return true;
}

bool FileWatcher::Notified() const { return impl_->inotifyFd >= 0; }

std::vector<std::string> FileWatcher::Poll() {
  const Clock::time_point now = Clock::now();
#if defined(RUNNER_HAS_INOTIFY)
  if (impl_->inotifyFd >= 0) impl_->ReadEvents();
#endif
  if (impl_->inotifyFd < 0 && std::chrono::duration<double>(now - impl_->lastScan).count() >= kScanSeconds) {
    impl_->lastScan = now;
    impl_->Rescan();
  }
  // A scan sees a save only at its next pass: a batch stays open past the pass after it.
  const double quiet = impl_->inotifyFd >= 0 ? impl_->quietSeconds : std::max(impl_->quietSeconds, 1.5 * kScanSeconds);
  // Reads the clock again because Note may have set lastChange after now was taken.
  if (impl_->pending.empty() || std::chrono::duration<double>(Clock::now() - impl_->lastChange).count() < quiet)
    return {};
  std::vector<std::string> batch(impl_->pending.begin(), impl_->pending.end());
  impl_->pending.clear();
  return batch;
}

bool FileWatcher::IsEditorScratch(const std::string& name) {
  const auto endsWith = [&](const char* suffix) {
    const std::size_t n = std::char_traits<char>::length(suffix);
    return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
  };
  // The empty test comes first because front and back need at least one character.
  return name.empty() || name.front() == '.' || name.back() == '~' || endsWith(".swp") || endsWith(".swx") ||
         name == "4913";
}

}  // namespace engine
