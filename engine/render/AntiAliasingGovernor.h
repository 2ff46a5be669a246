// AntiAliasingGovernor: keeps the frame rate on a device too slow for the anti-aliasing it
// started with. It watches each frame's time against the frame rate's budget and, when too many
// frames of a stretch miss it, halves the samples (8, 4, 2, then none). It never raises them
// again within a session: a device that once missed its budget would miss it again, and
// switching back and forth would show as flicker of the edges.
#pragma once

#include <string>

namespace engine {

class AntiAliasingGovernor {
 public:
  /// Frames watched before each decision (two seconds at 60 fps).
  static constexpr int kStretchFrames = 120;
  /// Frames not counted after the start and after each change: loading and the new target's
  /// first frames are not what the setting costs.
  static constexpr int kSettleFrames = 30;
  /// A stretch with more late frames than this share lowers the samples.
  static constexpr double kLateShare = 0.1;
  /// A frame is late when it takes longer than the budget and this share of it. Where the
  /// display paces the frames the time includes the wait for it, which wavers around the budget;
  /// a missed refresh takes twice the budget.
  static constexpr double kLateMargin = 0.1;

  /// samples: what the views start with (0 or 1: none); budgetSeconds: one frame's share of
  /// the target frame rate (0: no target, never lowers).
  AntiAliasingGovernor(int samples, double budgetSeconds);

  /// One frame's time in seconds, up to the end of its swap (a wait for the display's refresh
  /// included, the window's own pacing not). True when this frame lowered samples(); reason()
  /// then says why.
  bool Observe(double frameWorkSeconds);
  int samples() const { return samples_; }
  /// Why the last change was made, for the log.
  const std::string& reason() const { return reason_; }

 private:
  int samples_;
  double budget_;
  int settling_ = kSettleFrames;
  int watched_ = 0;
  int late_ = 0;
  std::string reason_;
};

}  // namespace engine
