// Log lines at three levels, each with an optional context object. Lines go to every sink:
// stderr by default, the --log file, and captures in tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
  const Object* context;  // may be null; only valid during the sink call
};

class Log {
 public:
  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

  using Sink = std::function<void(const LogEntry&)>;
  /// Adds a sink and returns its handle for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int handle);
  /// Turns the default stderr sink on or off (tests keep their output quiet).
  static void SetConsoleEnabled(bool enabled);
  /// Lowest level written to the console sink.
  static void SetConsoleLevel(LogLevel level);

  /// "INFO", "WARNING" or "ERROR": the prefix of a line in the log file.
  static const char* LevelName(LogLevel level);
};

}  // namespace engine
