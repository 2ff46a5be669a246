/*
 * Turns frame times into occasional decisions: settling frames are skipped, late ones are counted
 * over a fixed stretch, and at its end the samples are halved or kept.
 */
#include "engine/render/AntiAliasingGovernor.h"

#include <cstdio>

namespace engine {

AntiAliasingGovernor::AntiAliasingGovernor(int samples, double budgetSeconds)
    : samples_(samples > 1 ? samples : 0), budget_(budgetSeconds) {}

bool AntiAliasingGovernor::Observe(double frameWorkSeconds) {
  if (samples_ == 0 || budget_ <= 0) return false;
  if (settling_ > 0) {
    --settling_;
    return false;
  }
  ++watched_;
  if (frameWorkSeconds > budget_ * (1 + kLateMargin)) ++late_;
  if (watched_ < kStretchFrames) return false;
  const int late = late_;
  watched_ = late_ = 0;
  // 12 late frames in 120 are tolerated; 13 lower the samples.
  if (late <= static_cast<int>(kLateShare * kStretchFrames)) return false;
  const int before = samples_;
  // One sample means no anti-aliasing, so 2 goes straight to 0, which ends all further
  // observation.
  samples_ = samples_ / 2 > 1 ? samples_ / 2 : 0;
  settling_ = kSettleFrames;
  char text[200];
  std::snprintf(text, sizeof text,
                "%d of the last %d frames took longer than %.1f ms, the frame rate's %.1f ms and %.0f%% (%dx before)",
                late, kStretchFrames, budget_ * (1 + kLateMargin) * 1000.0, budget_ * 1000.0, kLateMargin * 100,
                before);
  reason_ = text;
  return true;
}

}  // namespace engine
