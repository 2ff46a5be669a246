// Runs the runner executable as a user would and collects its exit status and output.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace e2e {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// The shell command that runs runner with args (through the emulator of a cross build).
inline std::string RunnerCommand(const std::vector<std::string>& args, const std::string& envPrefix = "") {
  std::string cmd = Quote(RUNNER_EXE);
#if defined(RUNNER_EMULATOR)
  cmd = std::string(RUNNER_EMULATOR) + " " + cmd;
#endif
  if (!envPrefix.empty()) cmd = envPrefix + " " + cmd;
  for (const std::string& a : args) cmd += " " + Quote(a);
  return cmd;
}

/// runner started in the background, for a test that acts while it runs; its output goes to
/// stdout.txt and stderr.txt in scratch. Stopped (SIGTERM) if still running at the end.
class BackgroundRunner {
 public:
  BackgroundRunner(const std::vector<std::string>& args, const testsupport::TempDir& scratch)
      : out_(scratch.File("stdout.txt")), err_(scratch.File("stderr.txt")) {
    const std::string cmd = "exec " + RunnerCommand(args) + " </dev/null >" + Quote(out_) + " 2>" + Quote(err_);
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~BackgroundRunner() {
    if (pid_ > 0 && exitCode_ == kRunning) {
      kill(pid_, SIGTERM);
      Wait(10);
    }
  }
  BackgroundRunner(const BackgroundRunner&) = delete;
  BackgroundRunner& operator=(const BackgroundRunner&) = delete;

  /// Polls until done() holds or the process ends or seconds pass; whether done() held.
  bool WaitFor(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      if (Exited()) return done();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  }
  /// Waits up to seconds for the process to end; its exit status, or -1 while it runs on.
  int Wait(double seconds) {
    WaitFor([] { return false; }, seconds);
    return exitCode_ == kRunning ? -1 : exitCode_;
  }
  void Stop() { kill(pid_, SIGTERM); }
  std::string Out() const { return Slurp(out_); }
  std::string Err() const { return Slurp(err_); }

 private:
  static constexpr int kRunning = -1000;
  bool Exited() {
    if (exitCode_ != kRunning) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }
  std::string out_, err_;
  pid_t pid_ = -1;
  int exitCode_ = kRunning;
};

/// Runs runner with args; scratch is a folder for the captured output. envPrefix (an `env ...`
/// command) changes the environment it runs in.
inline RunResult RunRunner(const std::vector<std::string>& args, const testsupport::TempDir& scratch,
                           const std::string& envPrefix = "") {
  std::string cmd = RunnerCommand(args, envPrefix);
  const std::string outPath = scratch.File("stdout.txt");
  const std::string errPath = scratch.File("stderr.txt");
  cmd += " </dev/null >" + Quote(outPath) + " 2>" + Quote(errPath);
  int status = std::system(cmd.c_str());
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = Slurp(outPath);
  r.err = Slurp(errPath);
  return r;
}

}  // namespace e2e
