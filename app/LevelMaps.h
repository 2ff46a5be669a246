// The runner's level maps: the jobs of --map and --heat, the deaths --heat reads from
// analytics logs, and the report of the maps drawn.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "RunnerOptions.h"
#include "game/autoplay/LevelChecker.h"

class CoreController;

/// The deaths of analytics logs, by level index (from 0), and what was left out.
struct HeatDeaths {
  std::map<std::int64_t, std::vector<LevelChecker::Death>> byLevel;
  /// Deaths recorded against other content, and lines that are not events at all.
  int otherContent = 0;
  int unreadLines = 0;
};

/// Reads the death events of the logs; false with the reason when a log cannot be read.
/// Deaths whose content hash is not contentHash are counted, not kept (every death is kept
/// when contentHash is empty, and one whose line names no content).
bool ReadHeatDeaths(const std::vector<std::string>& logs, const std::string& contentHash, HeatDeaths& out,
                    std::string& error);

/// The checker's jobs for --map (its level) or --heat (every level with a death); empty with
/// the reason in error when there is none.
std::vector<LevelChecker::Job> MapJobs(const CoreController& core, const RunnerOptions& options, const HeatDeaths& heat,
                                       std::string& error);

/// Sets the checker up to draw what the options ask for.
void ConfigureMaps(LevelChecker& checker, const RunnerOptions& options, const HeatDeaths& heat);

/// Prints the maps drawn (and for --heat what was left out); the exit status.
int ReportMaps(const RunnerOptions& options, const LevelChecker& checker, const HeatDeaths& heat);
