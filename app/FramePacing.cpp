// Frame time percentiles, missed frames and the process's CPU time.
#include "FramePacing.h"

#include <algorithm>
#include <cstdio>
#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

// A budget of 0 or less means no limit, so such a frame is counted but never as over.
void FrameTimeHistogram::Add(double seconds, double budgetSeconds) {
  ++count_;
  if (budgetSeconds > 0 && seconds > budgetSeconds) ++over_;
  slowest_ = std::max(slowest_, seconds);
  // Negative times are raised to 0 before the cast, since converting a negative double to an
  // unsigned type is undefined. 0.25 s would give index 2500 and lands in the last bucket, 999.
  ++buckets_[std::min(kBuckets - 1, static_cast<std::size_t>(std::max(0.0, seconds) / kBucketSeconds))];
}

// Walks the buckets until more than rank frames are seen, then answers with that bucket's upper
// edge, capped by the slowest frame. With 100 frames and share 0.5 the rank is 50, so the 51st
// fastest decides; in bucket 166 it reads as 16.7 ms.
double FrameTimeHistogram::PercentileMs(double share) const {
  const auto rank = static_cast<long long>(share * static_cast<double>(count_));
  long long seen = 0;
  for (std::size_t b = 0; b < kBuckets; ++b) {
    seen += buckets_[b];
    if (seen > rank) return 1000.0 * std::min(slowest_, static_cast<double>(b + 1) * kBucketSeconds);
  }
  // Reached when no count exceeds the rank: with share 1, or before any frame, when it gives 0.
  return 1000.0 * slowest_;
}

void FramePacing::Add(double intervalSeconds, double workSeconds, int frameRate) {
  const double budget = frameRate > 0 ? 1.0 / frameRate : 0.0;
  // At 60 fps the budget is 16.7 ms, so an interval counts as missed above 25 ms, while work
  // counts as over above 16.7 ms.
  intervals_.Add(intervalSeconds, 1.5 * budget);
  work_.Add(workSeconds, budget);
  lastFrameRate_ = frameRate;
}

std::string FramePacing::PacingLine() const {
  // Also keeps the percentage below from dividing by zero.
  if (intervals_.count() == 0) return {};
  char line[300];
  std::snprintf(line, sizeof line,
                "Frame pacing: p50 %.1f ms, p90 %.1f ms, p99 %.1f ms between frames, slowest %.1f ms; %.1f%% of %lld "
                "frames missed (shown more than half a frame late; %d fps at exit)",
                intervals_.PercentileMs(0.5), intervals_.PercentileMs(0.9), intervals_.PercentileMs(0.99),
                intervals_.slowestMs(), 100.0 * static_cast<double>(intervals_.over()) / intervals_.count(),
                intervals_.count(), lastFrameRate_);
  return line;
}

std::string FramePacing::WorkLine() const {
  if (work_.count() == 0) return {};
  char line[300];
  std::snprintf(line, sizeof line,
                "Frame work: p50 %.1f ms, p90 %.1f ms, p99 %.1f ms, slowest %.2f ms; %lld of %lld frames over the "
                "frame rate's budget",
                work_.PercentileMs(0.5), work_.PercentileMs(0.9), work_.PercentileMs(0.99), work_.slowestMs(),
                work_.over(), work_.count());
  return line;
}

double ProcessCpuSeconds() {
#if defined(__unix__) || defined(__APPLE__)
  rusage usage{};
  // 0 stands for "unknown" here, as on platforms without getrusage.
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#else
  return 0;
#endif
}
