// Fuzzes the --script parser: any bytes parse into steps or stop with a line-numbered reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RunnerScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptStep> steps;
  std::string error;
  if (!ParseRunnerScript(text, "script.txt", steps, error) && error.empty()) __builtin_trap();
  return 0;
}
