// Crash and hang reports for the runner, and the test-only forced faults.
#include "FieldReports.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "ReplaySession.h"
#include "engine/core/Log.h"
#include "engine/platform/CrashReports.h"
#include "engine/platform/Files.h"
#include "engine/platform/PersistentDataFolder.h"

namespace {
// The frame after which a forced fault happens: the game is running by then.
constexpr long kFaultFrame = 30;
long framesDone = 0;
}  // namespace

void StartFieldReports(const ReplaySession& replay) {
  const std::string folder = engine::Files::Join(engine::PersistentDataFolder::Path(), "reports");
  for (const std::string& report : engine::CrashReports::Waiting(folder))
    engine::Log::Warning("A report from an earlier session is waiting: " + report);
  std::string error;
  if (!engine::CrashReports::Install(folder, error)) {
    engine::Log::Warning("CrashReports: " + error + "; crashes and hangs are not reported");
    return;
  }
  engine::CrashReports::SetAttachment(replay.KeptFile());
  // The watchdog stops before the quitting session's last writes, which take no frames.
  std::atexit([] { engine::CrashReports::Uninstall(); });
}

void FieldReportsFrameDone() {
  engine::CrashReports::FrameDone();
  if (++framesDone != kFaultFrame) return;
  // Tests of the reports force a real fault in a child runner; players never set this.
  const char* fault = std::getenv("RUNNER_TEST_FAULT");
  if (!fault) return;
  if (std::strcmp(fault, "crash") == 0) ::raise(SIGSEGV);
  if (std::strcmp(fault, "hang") == 0) std::this_thread::sleep_for(std::chrono::seconds(7));
}
