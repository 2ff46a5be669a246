// The hazard contrast check (--contrast-report FILE): during a run in the window, each obstacle
// within warning distance is drawn once with and once without it, and the pixels it covers give
// its contrast against the ground and the sky behind it, under normal vision and three colour
// vision deficiencies, with its colour difference from the ground and the gems.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/math/ColourVision.h"

namespace engine {
class RenderSystem;
class Scene;
class Window;
class GameObject;
}  // namespace engine

class HazardContrastProbe {
 public:
  /// Samples at most every `every` frames.
  explicit HazardContrastProbe(int every = 6) : every_(every) {}
  /// After the frame was drawn and before it is shown.
  void AfterFrame(engine::Scene& scene, engine::RenderSystem& render, engine::Window& window);
  /// The figures as JSON, and as a table for the log.
  std::string Json() const;
  std::string Table() const;
  /// Whether every sampled obstacle reached minimum against the ground and the sky.
  bool AllAtLeast(double minimum) const;

 private:
  using Rgb = TAMRIK::PellorToolkit::ColourVision::Rgb;
  // What the pixels an object covers showed, with and without it, split at the horizon.
  struct Cover {
    std::size_t ground = 0, sky = 0, scenery = 0, underInterface = 0;
    // Per vision: summed luminance of the object and of what is behind it, by part.
    double objectGround[4] = {}, behindGround[4] = {}, objectSky[4] = {}, behindSky[4] = {};
    Rgb objectColour{}, behindGroundColour{};  // summed linear colour
  };
  // Draws the frame again without the object's renderers; false when it covers too few pixels.
  bool Measure(engine::GameObject& object, engine::Scene& scene, engine::RenderSystem& render, engine::Window& window,
               Cover& cover);
  struct Figures {
    int samples = 0;
    // Per vision: the lowest contrast against the ground and the sky (0: never in front of it).
    double minGround[4] = {99, 99, 99, 99}, minSky[4] = {99, 99, 99, 99};
    double minDeltaGround[4] = {999, 999, 999, 999};
  };
  std::map<std::string, Figures> byKind_;  // "Sweeper (normal look)"
  Rgb gemColour_{};
  std::size_t gemPixels_ = 0;
  std::vector<std::pair<std::string, Rgb>> hazardColours_;  // mean colour a sample, for the gem check
  std::vector<std::uint8_t> with_, without_, groundOnly_;
  int every_;
  // Samples left out because the obstacle was faded to show the runner behind it.
  int fadedSkipped_ = 0;
  std::int64_t frame_ = 0;
};

/// Writes the probe's JSON to path and prints its table on standard output.
void WriteContrastReport(const HazardContrastProbe& probe, const std::string& path);
