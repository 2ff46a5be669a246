// The built-in player's look ahead: for each obstacle near the runner's path, where along the
// path it blocks the runner's corridor as a function of how far its ratio-scaled clock has run,
// and a search over when to hold and when to let go for the next few physics steps.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vec3.h"

/// A stretch along the runner's path, in world units ahead of the runner; empty when min > max.
struct PathSpan {
  float min = std::numeric_limits<float>::max();
  float max = std::numeric_limits<float>::lowest();

  bool Empty() const { return min > max; }
  void Include(float f) {
    if (f < min) min = f;
    if (f > max) max = f;
  }
};

/// The runner's frame: x to its right, y up, z forward, from its feet.
struct RunnerFrame {
  engine::Vec3 origin, right, up, forward;
  engine::Vec3 Point(engine::Vec3 p) const { return Direction(p - origin); }
  engine::Vec3 Direction(engine::Vec3 d) const {
    return {engine::Vec3::Dot(d, right), engine::Vec3::Dot(d, up), engine::Vec3::Dot(d, forward)};
  }
};

/// The runner's corridor in its own frame (x: to the right, y: up from its feet, z: forward):
/// everything within halfWidth sideways and between bottom and top is in its way.
struct RunnerCorridor {
  float halfWidth = 0.3f;
  float bottom = 0.1f;
  float top = 1.7f;
};

/// An oriented box in the runner's frame: centre, three unit axes and the half extents along them.
struct FrameBox {
  engine::Vec3 center{0, 0, 0};
  engine::Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  float halfExtents[3] = {0, 0, 0};
};

/// The stretch of path (the forward coordinate) over which the box and the corridor share
/// points; empty when the box never enters the corridor.
PathSpan CorridorSpan(const FrameBox& box, const RunnerCorridor& corridor);

/// One forecast obstacle: the span it blocks after its clock has run i * sampleTime seconds
/// (clamped to the last sample), and whether that clock is the ratio-scaled one or real time.
struct ForecastTrack {
  std::vector<PathSpan> spans;
  bool realTime = false;
  /// The union of all spans, to skip the steps at which the runner cannot reach it.
  PathSpan reach;
};

/// Chooses between holding (obstacles at the slow ratio) and letting go (ratio 1) for the next
/// physics steps, so that the runner's body never meets a forecast obstacle, spending as few
/// held steps as it can and deferring a hold while waiting costs nothing.
class HoldPlanner {
 public:
  struct Settings {
    float stepTime = 0.02f;
    float slowRatio = 0.2f;
    /// Steps looked ahead at most.
    int horizonSteps = 150;
    /// Half the runner's depth along its path, margin included.
    float bodyHalfDepth = 0.3f;
    /// Forecast tracks sample their clock at this interval.
    float sampleTime = 0.004f;
  };

  struct Decision {
    bool hold = false;
    /// Steps ahead the best plan stays clear, and steps looked at (both 0: nothing in reach).
    int clearSteps = 0;
    int lookedSteps = 0;
    /// Held steps the best plan spends.
    int heldSteps = 0;
  };

  Settings settings;

  /// speed: the runner's units a second along its path; nextRatio: the ratio the next step
  /// runs at whatever is decided now (touches reach the game a frame late); fingerDown: a hold
  /// is in progress (the step after the next is slowed if it goes on, while a new touch first
  /// sets full speed and slows only from the step after that); holdableSteps: slowed steps the
  /// energy allows; tracks: the forecasts; controlStep: the first step a new touch can reach
  /// the game (while one section ends and the next comes in the run takes no touches; a
  /// hold already in progress keeps its effect).
  Decision Decide(float speed, float nextRatio, bool fingerDown, int holdableSteps,
                  const std::vector<ForecastTrack>& tracks, int controlStep = 0);

 private:
  bool BlockedBy(const std::vector<const ForecastTrack*>& tracks, int step, float clock, float lo, float hi) const;

  // A plan's worth, compared as one number: more clear steps first, then a later last release.
  // Packed so that choosing the better of two is a single comparison.
  struct Value {
    std::int64_t key = Pack(-1, -1);
    static constexpr std::int64_t Pack(int clear, int finalReleases) {
      return static_cast<std::int64_t>(clear) * (std::int64_t{1} << 32) + (finalReleases + 1);
    }
    static constexpr Value Of(int clear, int finalReleases) { return Value{Pack(clear, finalReleases)}; }
    int clear() const { return static_cast<int>((key - (key & 0xffffffff)) >> 32); }
    int finalReleases() const { return static_cast<int>(key & 0xffffffff) - 1; }
  };
  // Per state (steps taken, of which at full speed, finger down): the best plan from there.
  std::vector<Value> values_;
  std::vector<unsigned char> blocked_;
  std::vector<const ForecastTrack*> active_;
};
