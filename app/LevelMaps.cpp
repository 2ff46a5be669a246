// The runner's level maps: jobs, heat input and report (the drawing is the level map's own).
#include "LevelMaps.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/core/run/CoreController.h"

// Turns analytics logs and runner options into level maps. Deaths are gathered by level index,
// those levels (or the one level asked for) become checker jobs, the checker is told where to
// draw, and its results become printed lines and an exit status. The same HeatDeaths passes
// through all the steps, so the logs have to be read before jobs are made or the checker is
// configured. Its counts of skipped lines surface only in the final report.
bool ReadHeatDeaths(const std::vector<std::string>& logs, const std::string& contentHash, HeatDeaths& out,
                    std::string& error) {
  for (const std::string& path : logs) {
    std::ifstream in(path);
    if (!in) {
      error = "cannot read the analytics log \"" + path + "\"";
      return false;
    }
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      // With exceptions switched off, a malformed line yields a discarded value, which is not an
      // object, so it is counted below and reading goes on.
      const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_object()) {
        ++out.unreadLines;
        continue;
      }
      if (j.value("event", "") != "death") continue;
      const std::int64_t level = j.value("level", std::int64_t{0});
      const nlohmann::json& section = j.contains("section") ? j["section"] : nlohmann::json();
      if (level < 1 || !section.is_string() || !j.contains("x") || !j["x"].is_number() || !j.contains("z") ||
          !j["z"].is_number()) {
        ++out.unreadLines;
        continue;
      }
      // A line without a content hash cannot be told apart and is kept.
      if (!contentHash.empty() && j.contains("content") && j["content"] != contentHash) {
        ++out.otherContent;
        continue;
      }
      // Logs count levels from 1 and the map from 0: a death logged on level 3 is stored under key
      // 2.
      out.byLevel[level - 1].push_back(
          {j.value("section_index", -1), section.get<std::string>(), j["x"].get<float>(), j["z"].get<float>()});
    }
  }
  return true;
}

std::vector<LevelChecker::Job> MapJobs(const CoreController& core, const RunnerOptions& options, const HeatDeaths& heat,
                                       std::string& error) {
  std::vector<LevelChecker::Job> jobs;
  if (!options.mapFile.empty()) {
    // The same index is passed as both ends of the range, so level 5 on the command line asks for
    // index 4 alone.
    jobs = LevelChecker::LevelJobs(core, options.mapLevel - 1, options.mapLevel - 1);
    if (jobs.empty()) error = "there is no level " + std::to_string(options.mapLevel) + " to draw";
    return jobs;
  }
  for (const auto& [level, deaths] : heat.byLevel) {
    std::vector<LevelChecker::Job> one = LevelChecker::LevelJobs(core, level, level);
    jobs.insert(jobs.end(), one.begin(), one.end());
  }
  if (jobs.empty()) error = "the analytics logs hold no death on a level of this content";
  return jobs;
}

void ConfigureMaps(LevelChecker& checker, const RunnerOptions& options, const HeatDeaths& heat) {
  checker.mapsDir = options.mapsDir;
  if (options.seed) checker.mapNote = " · seed " + std::to_string(*options.seed);
  // The folder and seed note above apply to ordinary checks too; what follows is for map runs
  // only.
  if (!options.Mapping()) return;
  checker.play = options.mapWithPlayer;
  // One run: the map shows the player's run as it went, a lost one included.
  checker.maxAttempts = 1;
  if (!options.mapFile.empty()) {
    checker.mapFile = options.mapFile;
    return;
  }
  checker.deaths = heat.byLevel;
  // One level: the file named; several: one file a level beside it.
  if (heat.byLevel.size() == 1) {
    checker.mapFile = options.heatFile;
  } else {
    const std::string& f = options.heatFile;
    const std::size_t dot = f.rfind('.');
    const std::size_t slash = f.find_last_of('/');
    // A dot counts only after the last slash: in "a.b/heat" it belongs to the folder, so the whole
    // of "heat" is the name.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    checker.mapsDir = slash == std::string::npos ? "." : f.substr(0, slash);
    // "out/heat.png" gives the folder "out" and the prefix "heat-". Without a slash, npos + 1
    // wraps to 0, so "heat.png" also gives "heat-".
    checker.mapNamePrefix = (hasExtension ? f.substr(slash + 1, dot - slash - 1) : f.substr(slash + 1)) + "-";
  }
}

int ReportMaps(const RunnerOptions& options, const LevelChecker& checker, const HeatDeaths& heat) {
  // Unfinished checking or a missing map makes the status 1; a run the built-in player lost does
  // not.
  int status = checker.Done() ? 0 : 1;
  int drawn = 0, elsewhere = 0;
  for (const LevelChecker::Result& r : checker.Results()) {
    if (r.map.empty()) {
      std::fprintf(stderr, "runner: the map of %s was not written (see the log)\n", r.name.c_str());
      status = 1;
      continue;
    }
    std::printf("map: %s %s", r.name.c_str(), r.map.c_str());
    if (options.mapWithPlayer) std::printf(" (the built-in player %s)", r.passed ? "won" : "lost");
    if (!options.heatFile.empty()) std::printf(" (%d deaths)", r.deathsDrawn);
    std::printf("\n");
    drawn += r.deathsDrawn;
    elsewhere += r.deathsElsewhere;
  }
  if (!options.heatFile.empty()) {
    std::printf("heat: %d deaths drawn", drawn);
    if (elsewhere) std::printf(", %d in sections the drawn levels lack (another draw of the level)", elsewhere);
    if (heat.otherContent) std::printf(", %d from other content skipped", heat.otherContent);
    if (heat.unreadLines) std::printf(", %d lines not read", heat.unreadLines);
    std::printf("\n");
  }
  std::fflush(stdout);
  return status;
}
