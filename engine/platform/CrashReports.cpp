// Fatal-signal and hang reports. The signal handler only calls async-signal-safe functions
// (openat, write, read, close, backtrace_symbols_fd after a first backtrace at install) on
// buffers allocated before the fault.
#include "engine/platform/CrashReports.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define RUNNER_HAS_BACKTRACE 1
#endif

namespace engine {

namespace {

// Platforms without the unwinder's entry points (older Android) report no stack.
int Backtrace(void** frames, int max) {
#if defined(RUNNER_HAS_BACKTRACE)
  return backtrace(frames, max);
#else
  (void)frames;
  (void)max;
  return 0;
#endif
}

void BacktraceTo(void* const* frames, int count, int fd) {
#if defined(RUNNER_HAS_BACKTRACE)
  backtrace_symbols_fd(frames, count, fd);
#else
  (void)frames;
  (void)count;
  (void)fd;
#endif
}

constexpr int kLineBytes = 240;
constexpr int kMaxFrames = 64;
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kHangSignal = SIGUSR2;

struct State {
  int folderFd = -1;
  char attachment[4096] = {};
  // The last log lines, a ring written by the log sink and read by the handler.
  char lines[CrashReports::kLogLines][kLineBytes] = {};
  std::atomic<int> nextLine{0};
  std::mutex linesMutex;
  int sink = -1;
  std::atomic<long long> frames{0};
  std::atomic<bool> expectFrames{true};
  std::atomic<bool> stop{false};
  std::thread watchdog;
  pthread_t mainThread{};
  // The main thread's stack, taken by its own hang-signal handler for the watchdog.
  void* hangFrames[kMaxFrames] = {};
  std::atomic<int> hangFrameCount{-1};
  char altStack[64 * 1024] = {};
  bool installed = false;
  std::vector<std::string> newAtStart;
};

State& S() {
  static State* state = new State();  // never destroyed: a late signal may still read it
  return *state;
}

void Put(int fd, const char* text) {
  std::size_t n = std::strlen(text);
  while (n > 0) {
    const ssize_t w = ::write(fd, text, n);
    if (w <= 0) return;
    text += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Decimal digits of value into out (which holds at least 21 bytes).
void Digits(long long value, char* out) {
  char tmp[24];
  int n = 0;
  if (value < 0) value = 0;
  do {
    tmp[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
  out[n] = 0;
}

// Opens "KIND-SECONDS-PID.txt" in the report folder.
int OpenReport(const char* kind) {
  State& s = S();
  if (s.folderFd < 0) return -1;
  char name[96] = {};
  char number[24];
  std::strcat(name, kind);
  std::strcat(name, "-");
  Digits(static_cast<long long>(::time(nullptr)), number);
  std::strcat(name, number);
  std::strcat(name, "-");
  Digits(static_cast<long long>(::getpid()), number);
  std::strcat(name, number);
  std::strcat(name, ".txt");
  return ::openat(s.folderFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

void WriteReport(int fd, const char* title, void* const* frames, int frameCount) {
  State& s = S();
  Put(fd, title);
  Put(fd, "\n\n== backtrace ==\n");
  if (frameCount > 0) BacktraceTo(frames, frameCount, fd);
  Put(fd, "\n== last log lines ==\n");
  const int next = s.nextLine.load();
  for (int i = 0; i < CrashReports::kLogLines; ++i) {
    const char* line = s.lines[(next + i) % CrashReports::kLogLines];
    if (!line[0]) continue;
    Put(fd, line);
    Put(fd, "\n");
  }
  Put(fd, "\n== attachment ==\n");
  Put(fd, s.attachment);
  Put(fd, "\n");
  if (s.attachment[0]) {
    const int in = ::open(s.attachment, O_RDONLY | O_CLOEXEC);
    if (in >= 0) {
      char buffer[4096];
      for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) > 0;)
        if (::write(fd, buffer, static_cast<std::size_t>(n)) != n) break;
      ::close(in);
    }
  }
}

void OnFatal(int signal) {
  void* frames[kMaxFrames];
  const int count = Backtrace(frames, kMaxFrames);
  const int fd = OpenReport("crash");
  if (fd >= 0) {
    char title[64] = "runner crash report: fatal signal ";
    char number[24];
    Digits(signal, number);
    std::strcat(title, number);
    WriteReport(fd, title, frames, count);
    ::close(fd);
  }
  // The default action (a core, the platform's own crash handling) as if we were not here.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void OnHangSignal(int) {
  State& s = S();
  s.hangFrameCount.store(Backtrace(s.hangFrames, kMaxFrames));
}

void Watch() {
  State& s = S();
  long long seen = s.frames.load();
  auto since = std::chrono::steady_clock::now();
  bool reported = false;
  while (!s.stop.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long long now = s.frames.load();
    if (now != seen || !s.expectFrames.load()) {
      seen = now;
      since = std::chrono::steady_clock::now();
      reported = false;
      continue;
    }
    // Before the first frame (loading) nothing is watched; one report a stall.
    if (now == 0 || reported) continue;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count() < CrashReports::kHangSeconds)
      continue;
    reported = true;
    s.hangFrameCount.store(-1);
#if !defined(__EMSCRIPTEN__)
    pthread_kill(s.mainThread, kHangSignal);
#endif
    for (int i = 0; i < 20 && s.hangFrameCount.load() < 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int fd = OpenReport("hang");
    if (fd < 0) continue;
    WriteReport(fd, "runner hang report: the main thread finished no frame for 5 s", s.hangFrames,
                std::max(0, s.hangFrameCount.load()));
    ::close(fd);
    Log::Error("CrashReports: the main thread finished no frame for 5 s; a hang report was written");
  }
}

}  // namespace

bool CrashReports::Install(const std::string& folder, std::string& error) {
#if defined(__EMSCRIPTEN__)
  // A page has neither signals nor a second thread to watch it from: the browser reports its
  // own faults, and nothing is installed.
  (void)folder;
  (void)error;
  return true;
#endif
  State& s = S();
  if (s.installed) return true;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  s.folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (s.folderFd < 0) {
    error = "cannot open the report folder \"" + folder + "\"";
    return false;
  }
  // The oldest reports go beyond the few kept, leaving room for this session's.
  std::vector<std::string> waiting = Waiting(folder);
  for (std::size_t i = 0; i + kMaxReports <= waiting.size(); ++i) std::filesystem::remove(waiting[i], ec);
  waiting = Waiting(folder);
  // What earlier starts told the player of, one name a line; then what this one tells.
  const std::string announcedPath = (std::filesystem::path(folder) / "announced.txt").string();
  std::string announced;
  if (std::FILE* f = std::fopen(announcedPath.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, f)) announced += buffer;
    std::fclose(f);
  }
  s.newAtStart.clear();
  std::string names;
  for (const std::string& path : waiting) {
    const std::string name = std::filesystem::path(path).filename().string();
    names += name + "\n";
    if (announced.find(name + "\n") == std::string::npos) s.newAtStart.push_back(path);
  }
  if (std::FILE* f = std::fopen(announcedPath.c_str(), "w")) {
    std::fputs(names.c_str(), f);
    std::fclose(f);
  }
  // The first backtrace loads the unwinder, which must not happen inside the handler.
  void* warm[2];
  Backtrace(warm, 2);
  s.sink = Log::AddSink([](const LogEntry& e) {
    State& st = S();
    std::lock_guard<std::mutex> lock(st.linesMutex);
    const int i = st.nextLine.load();
    char* line = st.lines[i];
    std::snprintf(line, kLineBytes, "%s %.*s", Log::LevelName(e.level), static_cast<int>(e.message.size()),
                  e.message.data());
    st.nextLine.store((i + 1) % kLogLines);
  });
  stack_t stack{};
  stack.ss_sp = s.altStack;
  stack.ss_size = sizeof s.altStack;
#if !defined(__EMSCRIPTEN__)
  sigaltstack(&stack, nullptr);
#endif
  struct sigaction fatal {};
  fatal.sa_handler = OnFatal;
  fatal.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&fatal.sa_mask);
  for (int signal : kSignals) sigaction(signal, &fatal, nullptr);
  struct sigaction hang {};
  hang.sa_handler = OnHangSignal;
  hang.sa_flags = SA_RESTART;
  sigemptyset(&hang.sa_mask);
  sigaction(kHangSignal, &hang, nullptr);
  s.mainThread = pthread_self();
  s.stop.store(false);
  s.watchdog = std::thread(Watch);
  s.installed = true;
  return true;
}

void CrashReports::Uninstall() {
  State& s = S();
  if (!s.installed) return;
  s.stop.store(true);
  if (s.watchdog.joinable()) s.watchdog.join();
  for (int signal : kSignals) ::signal(signal, SIG_DFL);
  ::signal(kHangSignal, SIG_DFL);
#if !defined(__EMSCRIPTEN__)
  // The alternate signal stack goes too: left registered, it outlives what it was for, and the
  // address sanitizer's stack bookkeeping trips over it at the next exception.
  stack_t off{};
  off.ss_flags = SS_DISABLE;
  sigaltstack(&off, nullptr);
#endif
  Log::RemoveSink(s.sink);
  ::close(s.folderFd);
  s.folderFd = -1;
  s.installed = false;
}

void CrashReports::SetAttachment(const std::string& path) {
  State& s = S();
  std::snprintf(s.attachment, sizeof s.attachment, "%s", path.c_str());
}

void CrashReports::FrameDone() { S().frames.fetch_add(1, std::memory_order_relaxed); }

const std::vector<std::string>& CrashReports::NewAtStart() { return S().newAtStart; }

void CrashReports::ExpectFrames(bool expected) { S().expectFrames.store(expected); }

std::vector<std::string> CrashReports::Waiting(const std::string& folder) {
  std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if ((name.rfind("crash-", 0) == 0 || name.rfind("hang-", 0) == 0) && it->is_regular_file(ec))
      found.push_back({it->last_write_time(ec), it->path().string()});
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

}  // namespace engine
