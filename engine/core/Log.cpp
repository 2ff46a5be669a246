// Log dispatch to the registered sinks.
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace engine {
namespace {

// Sends each log line to the console or Android's system log, then to the registered sinks. Info,
// Warning and Error all funnel into Write, which builds one LogEntry and hands it on
// synchronously. Sinks, handle counter and console settings share one function-local state,
// created on first use, so logging works even during static initialization.
struct SinkEntry {
  int handle;
  Log::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextHandle = 1;
  bool consoleEnabled = true;
  LogLevel consoleLevel = LogLevel::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "INFO";
    case LogLevel::Warning:
      return "WARNING";
    case LogLevel::Error:
      return "ERROR";
  }
  return "INFO";
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
  LogState& state = State();
  // The view may lack a terminating zero; the owned string supplies one for the c_str calls below.
  LogEntry entry{level, std::string(message), context};
  // The console level does not filter the sinks: with it at Error, an Info line still reaches
  // them.
  if (state.consoleEnabled && level >= state.consoleLevel) {
#if defined(__ANDROID__)
    // An app's stderr goes nowhere; the system log (logcat) is where developers read it.
    const int priority = level == LogLevel::Error     ? ANDROID_LOG_ERROR
                         : level == LogLevel::Warning ? ANDROID_LOG_WARN
                                                      : ANDROID_LOG_INFO;
    __android_log_write(priority, "Runner", entry.message.c_str());
#else
    std::fprintf(stderr, "%s %s\n", LevelName(level), entry.message.c_str());
#endif
  }
  // A sink may add or remove sinks; walk a copy.
  std::vector<SinkEntry> sinks = state.sinks;
  // A sink removed by an earlier sink in this loop still gets this entry, and one added here first
  // sees the next line.
  for (const SinkEntry& s : sinks) s.sink(entry);
}

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

int Log::AddSink(Sink sink) {
  LogState& state = State();
  // Handles start at 1 and are not reused, so removing an already removed sink does nothing.
  int handle = state.nextHandle++;
  state.sinks.push_back({handle, std::move(sink)});
  return handle;
}

void Log::RemoveSink(int handle) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [handle](const SinkEntry& s) { return s.handle == handle; });
}

void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }
void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }

}  // namespace engine
