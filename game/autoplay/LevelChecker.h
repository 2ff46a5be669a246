// The level checker: the built-in player plays a list of levels, or of single sections between
// the initial and final ones, one after the other, and each run is summed up (passed at the
// first attempt, duration, first obstacle, held share, lowest energy, tightest margin, hardest
// section, shortest warning), so a designer sees at once a level that cannot be passed, is
// trivial or has a hazard that strikes before it has been in sight long enough.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec3.h"
#include "game/autoplay/LevelMap.h"
#include "game/autoplay/RunRecorder.h"

class AppController;
class CoreController;
class GameStateType;
class Section;

class LevelChecker : public engine::Component {
 public:
  /// One thing to play: a level index, or one section template played as initial, it, final.
  struct Job {
    std::int64_t level = 0;
    engine::Ref<Section> section;
    std::string name;
  };
  struct Result {
    std::string name;
    bool firstAttempt = false;
    bool passed = false;
    /// False for a section whose shortest warning is below minWarning (levels are only reported).
    bool warned = true;
    int attempts = 0;
    /// The passing attempt's run, or the last one's when none passed.
    RunSummary run;
    /// The map drawn of it (empty when none was asked for or it could not be written).
    std::string map;
    /// Of the deaths given for its level: those drawn, and those in sections this draw lacks.
    int deathsDrawn = 0, deathsElsewhere = 0;
    /// The replay saved at the last lost attempt; empty when none was lost or none was saved.
    std::string lostReplay;
  };
  /// A death to draw on a level's map: the section it happened in (its index in the level and
  /// its template's name) and where in that section's frame (x across, z forward).
  struct Death {
    int sectionIndex = 0;
    std::string section;
    float x = 0, z = 0;
  };

  engine::Ref<AppController> app;
  /// Attempts at each job before it counts as not passable.
  int maxAttempts = 3;
  /// Game seconds every hazard of a section must be in the camera's view before the runner can
  /// meet it; a section with less fails.
  float minWarning = 1.5f;
  /// Level maps: each job's level is drawn after its last attempt, into mapFile for a single
  /// job or into mapsDir named after the job, with the built-in player's track when it played.
  std::string mapsDir, mapFile;
  /// False draws each job's level as built without playing it (maps only).
  bool play = true;
  /// Deaths to draw on the maps, by level index.
  std::map<std::int64_t, std::vector<Death>> deaths;
  /// The map titles' end (the seed the levels were drawn with), and what the file names in
  /// mapsDir start with.
  std::string mapNote, mapNamePrefix;

  /// Called at every lost attempt with the job's name; returns where the session's replay up to
  /// that loss was saved (empty when it was not). Unset, nothing is saved.
  std::function<std::string(const std::string& job)> saveLostReplay;

  /// Adds a checker for the jobs to the scene of the first app controller; null without one.
  static LevelChecker* AddTo(engine::Scene& scene, std::vector<Job> jobs);
  /// Jobs for the level indices first..last (counted from 0), clamped to the level table.
  static std::vector<Job> LevelJobs(const CoreController& core, std::int64_t first, std::int64_t last);
  /// One job per section template of the definition (drawn sections, turn pieces, safe zone).
  static std::vector<Job> SectionJobs(const CoreController& core);

  bool Done() const { return done_; }
  const std::vector<Result>& Results() const { return results_; }
  /// True when every job was passed within its attempts and every section warned in time.
  bool AllPassed() const;
  /// A text table, one line a job, with a header.
  std::string Table() const;
  /// The same as a JSON array of objects.
  std::string Json() const;

 protected:
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  void StartJob();
  void Sample(CoreController& core);
  void EndAttempt(CoreController& core, bool won);
  bool MapsWanted() const { return !mapsDir.empty() || !mapFile.empty(); }
  void DrawMap(Result& result);

  std::vector<Job> jobs_;
  std::vector<Result> results_;
  std::string lostReplay_;
  std::size_t current_ = 0;
  int attempt_ = 0;
  bool jobStarted_ = false, running_ = false, done_ = false;
  const GameStateType* seenState_ = nullptr;
  float runStart_ = 0, distance_ = 0, halfDepth_ = 0.3f;
  engine::Vec3 lastPosition_{0, 0, 0};
  RunRecorder recorder_;
  LevelMap map_;
  // Each obstacle collider's world matrix at the sample it was last seen in, by instance id.
  struct Pose {
    long sample;
    engine::Matrix4x4 world;
  };
  std::map<int, Pose> lastPoses_;
  long sampleCount_ = 0;
  float lastSampleTime_ = 0;
};
