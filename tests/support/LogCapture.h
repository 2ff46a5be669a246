// Collects log lines during a test and keeps the console quiet.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

// Registers a log sink for its lifetime and stores the level and message of each entry, which
// tests then query by exact text, fragment or level. The sink holds a pointer to this object, so
// copying is disabled and the destructor removes the sink before the entries go away.
class LogCapture {
 public:
  LogCapture() {
    engine::Log::SetConsoleEnabled(false);
    handle_ = engine::Log::AddSink([this](const engine::LogEntry& e) { entries.push_back({e.level, e.message}); });
  }
  ~LogCapture() {
    engine::Log::RemoveSink(handle_);
    // Turns the console on without regard to its earlier state, so when captures are nested, the
    // end of the inner one already brings output back.
    engine::Log::SetConsoleEnabled(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    engine::LogLevel level;
    std::string message;
  };
  std::vector<Line> entries;

  // The whole message must match here, whereas Contains accepts a fragment at any level.
  int Count(engine::LogLevel level, const std::string& message) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const Line& l) { return l.level == level && l.message == message; }));
  }
  bool Contains(const std::string& fragment) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Line& l) { return l.message.find(fragment) != std::string::npos; });
  }
  int CountLevel(engine::LogLevel level) const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [&](const Line& l) { return l.level == level; }));
  }

 private:
  int handle_ = 0;
};

}  // namespace testsupport
