// The kill test of the saves: a child process saves a growing record in a loop and reports
// every write that reached the disk; the parent kills it with SIGKILL at a random moment, then
// loads the folder as the game would and checks that the record is no older than the last
// write reported, and that no kill leaves a file at odds with its checksums. Usage:
// save_crash_test KILLS FOLDER [SEED]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "SaveHarness.h"
#include "toolkit/persistence/SaveWriter.h"

namespace {

// The child: loads, then advances the level and saves every iteration, a frame between saves;
// each write that reached the disk is reported on fd 3 as "<level>\n". Never returns.
[[noreturn]] void Child(const std::string& folder) {
  engine::Log::SetConsoleEnabled(false);
  reliability::SaveHarness harness(folder);
  SavedDataController& c = harness.controller();
  std::int64_t level = harness.Level();
  constexpr std::uint64_t kRemembered = 4096;
  std::vector<std::int64_t> levelOf(kRemembered, 0);
  std::uint64_t reported = c.LastWrite().sequence;
  for (;;) {
    ++level;
    c.SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX, level);
    c.SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, level * 7);
    c.SaveData();
    levelOf[c.SavesSubmitted() % kRemembered] = level;
    harness.engine().Step(1.0f / 60.0f);
    // A short frame: saves come faster than the disk takes them, so writes coalesce.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const TAMRIK::PellorToolkit::SaveWriter::Result last = c.LastWrite();
    // Writes coalesce: a finished write is the newest record submitted before it started, and
    // only a few submissions are outstanding, well inside the ones remembered.
    if (last.ok && last.sequence != reported && c.SavesSubmitted() - last.sequence < kRemembered) {
      reported = last.sequence;
      char line[32];
      const int n =
          std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(levelOf[last.sequence % kRemembered]));
      if (::write(3, line, static_cast<std::size_t>(n)) != n) std::_Exit(3);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--child") Child(argv[2]);
  if (argc < 3) {
    std::fprintf(stderr, "usage: save_crash_test KILLS FOLDER [SEED]\n");
    return 2;
  }
  const int kills = std::atoi(argv[1]);
  const std::string folder = argv[2];
  std::mt19937 random(argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1u);
  std::filesystem::create_directories(folder);
  game::RegisterGameTypes();
  engine::Log::SetConsoleEnabled(false);

  std::int64_t lastReported = 0;
  std::int64_t lastLoaded = 0;
  int backupLoads = 0;
  int unreadable = 0;
  int damaged = 0;  // files that read but disagree with their checksums: a write order fault
  int failures = 0;
  long long reports = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int kill = 1; kill <= kills; ++kill) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return 3;
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The read end may be fd 3 itself: closed before the write end takes its number.
      ::close(pipeFds[0]);
      if (pipeFds[1] != 3) {
        ::dup2(pipeFds[1], 3);
        ::close(pipeFds[1]);
      }
      ::execl("/proc/self/exe", argv[0], "--child", folder.c_str(), static_cast<char*>(nullptr));
      std::_Exit(4);
    }
    ::close(pipeFds[1]);
    // Anywhere from the first instructions of the start to well into the save loop.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string reportsText;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
      reportsText.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    for (std::size_t at = 0; at < reportsText.size();) {
      const std::size_t end = reportsText.find('\n', at);
      if (end == std::string::npos) break;  // a line cut by the kill
      lastReported = std::max<std::int64_t>(lastReported, std::atoll(reportsText.c_str() + at));
      ++reports;
      at = end + 1;
    }

    // The next start, as the game does it.
    int warnings = 0;
    const int sink = engine::Log::AddSink([&](const engine::LogEntry& e) {
      if (e.message.find("Loaded the backup") != std::string::npos) ++warnings;
      if (e.message.find("Kept the unreadable file") != std::string::npos) ++unreadable;
      if (e.message.find("reads but looks damaged") != std::string::npos) ++damaged;
    });
    std::int64_t loaded = 0;
    {
      reliability::SaveHarness harness(folder);
      loaded = harness.Level();
    }
    engine::Log::RemoveSink(sink);
    backupLoads += warnings;
    if (loaded < lastReported || loaded < lastLoaded) {
      ++failures;
      std::fprintf(stderr, "kill %d: loaded level %lld, last reported write %lld, previous load %lld\n", kill,
                   static_cast<long long>(loaded), static_cast<long long>(lastReported),
                   static_cast<long long>(lastLoaded));
    }
    lastLoaded = loaded;
    lastReported = std::max(lastReported, loaded);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "save_crash_test: %d kills in %.0f s, %lld writes reported, final level %lld, %d unreadable files, %d files "
      "at odds with their checksums, %d loads from the backup, %d times the record was older than the last "
      "reported write\n",
      kills, seconds, reports, static_cast<long long>(lastLoaded), unreadable, damaged, backupLoads, failures);
  return failures == 0 && damaged == 0 ? 0 : 1;
}
