// The analytics SDK as the game links it: initialization, the build string and progression
// events. This build's stand-in appends each event as one JSON line to "analytics.jsonl" in
// the persistent data folder and logs it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdks/analytics/TrackingListener.h"

namespace Metricor {

enum class ProgressionStatus { Start, Complete, Fail };
/// "start", "complete" or "fail".
const char* ProgressionStatusName(ProgressionStatus status);

/// Static. Main thread only. Events sent before Initialize are kept and written, in order,
/// when it is called. A file that cannot be written is logged once as an error; the events
/// are still logged and the game carries on. While another instance holds the data folder
/// (PersistentDataFolder::Lock) nothing is written. A file that would grow past kMaxFileBytes
/// becomes the previous file (PreviousFilePath, replacing the one before) and a new one starts,
/// so the two never hold more than twice that. A link planted in the file's place is replaced,
/// never written through.
/// Where a run ended in a death: the level (from 1), the section (its template's name and
/// index in the level, from 0), what killed the runner, how far into the section it got and
/// where it stood in the section's frame (x across, z forward), and the content it ran on.
struct DeathEvent {
  std::int64_t level = 1;
  std::string section;
  int sectionIndex = 0;
  std::string obstacle;
  float distance = 0;
  float x = 0, z = 0;
  std::string content;
};

class MetricorAnalytics {
 public:
  /// About 1,300 levels of events (some 760 bytes a level).
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

  static void Initialize();
  static bool IsInitialized();
  /// The application build written with every event.
  static void ConfigureBuild(const std::string& build);
  static const std::string& Build();
  /// One event with one to three progression names; the score only when given.
  static void AddProgressionEvent(ProgressionStatus status, const std::vector<std::string>& names,
                                  std::optional<int> score = std::nullopt);
  static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01) {
    AddProgressionEvent(status, std::vector<std::string>{progression01});
  }
  static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01, int score) {
    AddProgressionEvent(status, std::vector<std::string>{progression01}, score);
  }
  /// One "death" event line.
  static void AddDeathEvent(const DeathEvent& death);
#if defined(__APPLE__)
  /// Shows the system's tracking prompt; the listener hears the answer a few frames later and
  /// must outlive it. Apple platforms only.
  static void RequestTrackingAuthorization(ITrackingListener* listener);
#endif
  /// Random, drawn at Initialize; empty before.
  static const std::string& SessionId();
  /// "analytics.jsonl" in the persistent data folder.
  static std::string FilePath();
  /// "analytics.jsonl.1": the file before the current one.
  static std::string PreviousFilePath();
  /// Delivers a pending tracking answer; the frame clock calls it once a frame.
  static void Update();
  /// Not initialized, no build, no kept events (tests, new sessions).
  static void Reset();
};

}  // namespace Metricor
