// What one run felt like, from samples taken as it is played: how long it lasted, when the
// runner first met an obstacle, how much of it was spent holding, how low the energy went and
// how close in time the runner came to an obstacle (and in which section), and how long each
// obstacle was in sight before the runner could meet it.
#pragma once

#include <limits>
#include <map>
#include <string>
#include <vector>

struct RunSummary {
  float duration = 0;
  /// Game seconds from the start until the runner's body first reaches a stretch of its path
  /// that an obstacle blocks at some time; negative when it never does.
  float timeToFirstObstacle = -1;
  /// Share of the run's time during which the obstacles ran slowed.
  float heldFraction = 0;
  float lowestEnergy = 1;
  /// The smallest gap in game seconds between the runner's body covering a stretch of its path
  /// and an obstacle blocking that stretch; 0 when they met; infinite with no obstacle.
  float tightestMargin = std::numeric_limits<float>::infinity();
  /// The section of the obstacle that came closest; empty with no obstacle.
  std::string hardestSection;
  /// The shortest warning: over the obstacles the runner's body reached the stretch of, the
  /// game seconds between the obstacle first being in the camera's view and the body first
  /// reaching a stretch it blocks at some time (0 when it was never seen before that);
  /// infinite with no such obstacle. The runner's speed never follows the time ratio, so this
  /// is the warning at normal speed.
  float shortestWarning = std::numeric_limits<float>::infinity();
  /// The section of the obstacle with the shortest warning; empty with no obstacle.
  std::string warningSection;
};

class RunRecorder {
 public:
  /// Forgets the last run.
  void Begin();
  /// One sample of the runner: game seconds since the start, distance run along its path, the
  /// shared ratio and energy then, and the seconds the sample stands for.
  void AddRunner(float time, float distance, float ratio, float energy, float dt);
  /// An obstacle blocks the stretch [from, to] of the runner's path (distances along it) at
  /// time. section names the obstacle's section; obstacle tells obstacles apart.
  void AddBlock(int obstacle, const std::string& section, float time, float from, float to);
  /// The obstacle is in the camera's view at time; only its first sighting counts.
  void AddSeen(int obstacle, float time);
  /// The run as it went; bodyHalfDepth is half the runner's depth along its path.
  RunSummary Summarize(float bodyHalfDepth) const;

 private:
  struct RunnerSample {
    float time, distance;
  };
  struct Block {
    int obstacle;
    int section;
    float time, from, to;
  };
  std::vector<RunnerSample> runner_;
  std::vector<Block> blocks_;
  std::vector<std::string> sections_;
  std::map<int, float> firstSeen_;
  float duration_ = 0, held_ = 0, lowestEnergy_ = 1;
};
