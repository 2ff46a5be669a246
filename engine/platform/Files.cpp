// POSIX implementation of the engine's file helpers; the atomic write relies on rename()
// replacing the target in one step and on fsync() making each step durable.
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/assets/ContentFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

std::string ErrnoText(int code) { return std::strerror(code); }

std::mutex& HookMutex() {
  static std::mutex mutex;
  return mutex;
}
Files::FaultHook& Hook() {
  static Files::FaultHook hook;
  return hook;
}
std::atomic<bool> hookSet{false};

// The injected error of a step, 0 when none; sets errno like the failing call would.
int Injected(Files::Step step, const std::string& path) {
  if (!hookSet.load(std::memory_order_acquire)) return 0;
  std::lock_guard<std::mutex> lock(HookMutex());
  const int code = Hook() ? Hook()(step, path) : 0;
  if (code != 0) errno = code;
  return code;
}

bool WriteAll(int fd, std::string_view text, const std::string& temp) {
  const char* data = text.data();
  std::size_t left = text.size();
  if (Injected(Files::Step::Write, temp) != 0) return false;
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// Creates the temporary file of an atomic write as a new file of its own: never through a
// link planted under its name (which would write wherever it points) nor into a file another
// writer has open. A leftover of the same name (a killed process, or a planted link) is
// removed first; unlink removes a link itself, never what it points to.
int OpenNewTemporary(const std::string& temp) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  if (Injected(Files::Step::Open, temp) != 0) return -1;
  int fd = ::open(temp.c_str(), kFlags, 0644);
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), kFlags, 0644);
  return fd;
}

}  // namespace

bool Files::ReadText(const std::string& path, std::string& out) {
#if defined(__ANDROID__)
  // A relative path has no working folder to lean on in an Android app: it names a file packed
  // in the package's assets, which only SDL's file access reaches.
  if (!path.empty() && path.front() != '/') return ContentFile::Read(path, out);
#endif
  std::error_code ec;
  // fopen succeeds on a folder on some systems; only regular files hold text.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::string text;
  char buffer[16384];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return false;
  out = std::move(text);
  return true;
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool Files::WriteTextAtomic(const std::string& path, std::string_view text, std::string* error) {
  if (path.empty()) return Fail(error, "empty path");
  AtomicTarget target;
  PrepareAtomicTarget(path, target);
  return WriteTextAtomic(target, text, error);
}

void Files::SetFaultHook(FaultHook hook) {
  std::lock_guard<std::mutex> lock(HookMutex());
  Hook() = std::move(hook);
  hookSet.store(static_cast<bool>(Hook()), std::memory_order_release);
}

void Files::FailureLog::Report(const std::string& what, bool ok, const std::string& error) {
  if (ok) {
    if (failures_ > 0)
      Log::Info("Saved " + what + " again after " + std::to_string(failures_) + " failed attempt" +
                (failures_ == 1 ? "" : "s"));
    failures_ = 0;
    lastError_.clear();
    return;
  }
  ++failures_;
  if (failures_ == 1) {
    Log::Error("Could not save " + what + ": " + error);
  } else if (error != lastError_) {
    Log::Error("Could not save " + what + ": " + error + " (failed " + std::to_string(failures_) + " times in a row)");
  }
  lastError_ = error;
}

void Files::PrepareAtomicTarget(std::string_view path, AtomicTarget& target) {
  static std::atomic<unsigned> next{0};
  target.path.assign(path);
  target.temp.assign(path);
  target.temp.append(".");
  target.temp.append(std::to_string(::getpid()));
  target.temp.append("-");
  target.temp.append(std::to_string(next.fetch_add(1)));
  target.temp.append(".tmp");
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) {
    target.folder.assign(1, '.');
  } else if (slash == 0) {
    target.folder.assign(1, '/');
  } else {
    target.folder.assign(path.substr(0, slash));
  }
}

namespace {
std::atomic<unsigned long long> atomicWritesDone{0};
}  // namespace

unsigned long long Files::AtomicWritesDone() { return atomicWritesDone.load(std::memory_order_acquire); }

bool Files::WriteTextAtomic(const AtomicTarget& target, std::string_view text, std::string* error,
                            bool createMissingFolder) {
  const std::string& path = target.path;
  const std::string& temp = target.temp;
  if (path.empty()) return Fail(error, "empty path");
  int fd = OpenNewTemporary(temp);
  int openError = errno;
  // The folder check is left to this rare path: the folder is there on every save but the first.
  if (fd < 0 && openError == ENOENT && createMissingFolder && CreateDirectories(target.folder)) {
    fd = OpenNewTemporary(temp);
    openError = errno;
  }
  if (fd < 0) return Fail(error, "cannot create " + temp + ": " + ErrnoText(openError));

  auto abandon = [&](const std::string& what) {
    const int code = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, what + " " + temp + ": " + ErrnoText(code));
  };
  if (!WriteAll(fd, text, temp)) return abandon("cannot write");
  // Without this, a crash right after the rename can leave the new name pointing at an empty file.
  if (Injected(Step::Flush, temp) != 0 || ::fsync(fd) != 0) return abandon("cannot flush");
  const bool closeFailed = Injected(Step::Close, temp) != 0;
  const int closeErrno = errno;
  if (::close(fd) != 0 || closeFailed) {
    const int code = closeFailed ? closeErrno : errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot close " + temp + ": " + ErrnoText(code));
  }
  if (Injected(Step::Rename, temp) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot replace " + path + ": " + ErrnoText(code));
  }
  atomicWritesDone.fetch_add(1, std::memory_order_release);
  // Makes the rename itself durable. A file system that does not support flushing a folder
  // (EINVAL) is not a failure; any other error is, though the new content is already in place.
  if (Injected(Step::FolderFlush, target.folder) != 0)
    return Fail(error, "cannot flush the folder " + target.folder + ": " + ErrnoText(errno));
  const int folder = ::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return Fail(error, "cannot flush the folder " + target.folder + ": " + ErrnoText(errno));
  const int flushed = ::fsync(folder);
  const int code = errno;
  ::close(folder);
  if (flushed != 0 && code != EINVAL && code != ENOTSUP)
    return Fail(error, "cannot flush the folder " + target.folder + ": " + ErrnoText(code));
  return true;
}

bool Files::Rename(const std::string& from, const std::string& to, std::string* error) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) return Fail(error, "cannot move " + from + " to " + to + ": " + ec.message());
  return true;
}

bool Files::CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

std::string Files::Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  const std::size_t start = b.find_first_not_of('/');
  if (start == std::string::npos) return a;
  std::string left = a;
  while (left.size() > 1 && left.back() == '/') left.pop_back();
  if (left != "/") left.push_back('/');
  return left + b.substr(start);
}

}  // namespace engine
