// Battery mode for the runner: follows what engine::PowerSaving says (the command line, the
// settings switch, the device) and applies it to the frame rate, shadows and anti-aliasing.
#pragma once

#include <optional>

namespace engine {
class RenderSystem;
class GlesBackend;
}  // namespace engine

/// Main thread only. Frames in battery mode are held to engine::PowerSaving::kFrameRate with no
/// shadow map and no anti-aliasing; game logic keeps its fixed frames, so a run plays the same.
class PowerMode {
 public:
  /// probeSeconds: how often the device's power is asked (0: never, as headless runs do, whose
  /// frames must not depend on the machine's battery). fpsCap: the command line's --fps.
  PowerMode(double probeSeconds, std::optional<int> fpsCap);

  /// Every display frame, with the real time in seconds: asks the device when due, and on a
  /// change logs who turned battery mode on ("Battery mode on: the settings switch") or that it
  /// went off, and sets the frame rate cap. True when the mode changed.
  bool Update(double nowSeconds);
  bool active() const { return active_; }

  /// The lighter or the normal look on a game's renderer: shadows, and anti-aliasing (0 in
  /// battery mode, else normalSamples). Either may be null (headless).
  void ApplyLook(engine::RenderSystem* render, engine::GlesBackend* gles, int normalSamples) const;

 private:
  double probeSeconds_;
  std::optional<int> fpsCap_;
  std::optional<double> lastProbe_;
  bool active_ = false;
  bool started_ = false;
};
