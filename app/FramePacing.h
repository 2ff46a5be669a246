// The window's frame statistics for the log at exit: percentiles of the time between shown
// frames and of each frame's work, the share of missed frames, and the process's CPU time.
#pragma once

#include <array>
#include <string>

/// Frame times in constant memory however long the session: 0.1 ms buckets up to 100 ms
/// (slower frames share the last), the slowest kept exactly, and the frames over the budget
/// that was in force when each was added.
class FrameTimeHistogram {
 public:
  void Add(double seconds, double budgetSeconds);
  /// Milliseconds under which the given share of the frames took (to the bucket's 0.1 ms).
  double PercentileMs(double share) const;
  long long count() const { return count_; }
  long long over() const { return over_; }
  double slowestMs() const { return 1000.0 * slowest_; }

 private:
  static constexpr std::size_t kBuckets = 1000;
  static constexpr double kBucketSeconds = 0.0001;
  std::array<long long, kBuckets> buckets_{};
  long long count_ = 0, over_ = 0;
  double slowest_ = 0;
};

/// What the window measures of its frames.
class FramePacing {
 public:
  /// One shown frame: the time since the previous one was shown, its work before pacing, and
  /// the frame rate the window was held to (0: unpaced). A frame shown more than half a frame
  /// later than the frame rate allows missed its moment.
  void Add(double intervalSeconds, double workSeconds, int frameRate);
  /// "Frame pacing: ..." and "Frame work: ..." lines, or empty before any frame.
  std::string PacingLine() const;
  std::string WorkLine() const;
  const FrameTimeHistogram& intervals() const { return intervals_; }
  const FrameTimeHistogram& work() const { return work_; }

 private:
  FrameTimeHistogram intervals_, work_;
  int lastFrameRate_ = 0;
};

/// CPU seconds the process has used so far, user and system, on all its threads.
double ProcessCpuSeconds();
