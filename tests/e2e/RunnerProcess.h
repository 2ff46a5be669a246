// Runs the runner executable as a user would and collects its exit status and output.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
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

/// Runs runner with args; scratch is a folder for the captured output. envPrefix (an `env ...`
/// command) changes the environment it runs in.
inline RunResult RunRunner(const std::vector<std::string>& args, const testsupport::TempDir& scratch,
                           const std::string& envPrefix = "") {
  std::string cmd = envPrefix.empty() ? Quote(RUNNER_EXE) : envPrefix + " " + Quote(RUNNER_EXE);
#if defined(RUNNER_EMULATOR)
  cmd = envPrefix.empty() ? std::string(RUNNER_EMULATOR) + " " + Quote(RUNNER_EXE)
                          : envPrefix + " " + std::string(RUNNER_EMULATOR) + " " + Quote(RUNNER_EXE);
#endif
  for (const std::string& a : args) cmd += " " + Quote(a);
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
