// Measuring each hazard's contrast from the pixels of two renders of the same frame: with the
// hazard, and without it (what it hides), read back from the window before the frame is shown.
#include "HazardContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/OcclusionFade.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/HazardWatch.h"
#include "game/core/runner/Player.h"

namespace cv = TAMRIK::PellorToolkit::ColourVision;

namespace {

// Fewer covered pixels than this say little about a colour: the object is too far or hidden.
constexpr std::size_t kMinPixels = 60;
// A pixel belongs to the object when hiding it changes the pixel by more than this (0..765).
constexpr int kChanged = 24;

cv::Rgb PixelLinear(const std::vector<std::uint8_t>& rgba, std::size_t i) {
  return cv::ToLinear(cv::Rgb{rgba[i] / 255.0, rgba[i + 1] / 255.0, rgba[i + 2] / 255.0});
}

/// The ground's renderers: those showing the ground or turn tiles.
bool IsGround(const engine::Renderer& renderer) {
  const auto* filter = renderer.gameObject().GetComponent<engine::MeshFilter>();
  const engine::Mesh* mesh = filter ? filter->mesh.Get() : nullptr;
  if (!mesh) return false;
  const std::string& path = mesh->AssetPath();
  return path.find("GroundTile") != std::string::npos || path.find("TurnTile") != std::string::npos;
}

std::string KindOf(const engine::GameObject& object) {
  std::string name = object.Name();
  while (!name.empty() && (std::isdigit(static_cast<unsigned char>(name.back())) || name.back() == '_' ||
                           name.back() == ' ' || name.back() == '(' || name.back() == ')'))
    name.pop_back();
  return name.empty() ? "obstacle" : name;
}

std::string Fixed(double v, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, v);
  return text;
}

}  // namespace

bool HazardContrastProbe::Measure(engine::GameObject& object, engine::Scene& scene, engine::RenderSystem& render,
                                  engine::Window& window, Cover& cover) {
  // Both renders leave out the object's shadow, so that only the pixels of the object itself
  // differ: a shadow on the ground is not the hazard.
  int w = 0, h = 0, w2 = 0, h2 = 0;
  std::vector<engine::Renderer*> renderers;
  object.GetComponentsInChildren(renderers);
  std::vector<engine::Renderer*> shown, casting;
  for (engine::Renderer* r : renderers) {
    if (!r->enabled()) continue;
    shown.push_back(r);
    if (r->castShadows) casting.push_back(r);
    r->castShadows = false;
  }
  render.OnRender(scene);
  bool read = window.ReadPixels(with_, w, h);
  for (engine::Renderer* r : shown) r->SetEnabled(false);
  render.OnRender(scene);
  read = window.ReadPixels(without_, w2, h2) && read;
  // The ground and sky alone (every renderer but the ground tiles' hidden): a pixel whose
  // background matches it has the ground or the sky behind the object, any other scenery.
  std::vector<engine::Renderer*> all, hiddenAll;
  scene.FindComponents(all);
  for (engine::Renderer* r : all) {
    if (!r->enabled() || IsGround(*r)) continue;
    r->SetEnabled(false);
    hiddenAll.push_back(r);
  }
  int w3 = 0, h3 = 0;
  render.OnRender(scene);
  read = window.ReadPixels(groundOnly_, w3, h3) && read;
  for (engine::Renderer* r : hiddenAll) r->SetEnabled(true);
  for (engine::Renderer* r : shown) r->SetEnabled(true);
  for (engine::Renderer* r : casting) r->castShadows = true;
  if (!read || w2 != w || h2 != h || w3 != w || h3 != h) return false;
  // The horizon's row: pixels above it look at the sky, below it at the ground.
  const engine::Camera* camera = engine::Camera::main();
  float horizonY = static_cast<float>(h) / 2;
  if (camera) {
    engine::Vec3 ahead = camera->transform().forward();
    ahead.y = 0;
    if (ahead.Magnitude() > 1e-4f) {
      const engine::Vec3 far = camera->transform().position() + ahead.Normalized() * 10000.0f;
      horizonY = camera->WorldToScreenPoint(far).y;  // from the bottom of the screen
    }
  }
  // Pixels under the interface's panels (the counters, the progress bar) show the panel, not the
  // hazard's own colours: they are left out. A layer over the whole screen (the slow-down
  // tint) stays in: the player sees the hazard through it.
  std::vector<std::uint8_t> underPanel(static_cast<std::size_t>(w) * h, 0);
  std::vector<engine::Image*> images;
  scene.FindComponents(images);
  for (const engine::Image* image : images) {
    if (!image->gameObject().activeInHierarchy() || !image->enabled() || image->color.a <= 0.01f) continue;
    const auto* rect = image->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) continue;
    const engine::Rect r = rect->GetScreenRect();
    if (r.width * r.height > 0.5f * static_cast<float>(w) * static_cast<float>(h)) continue;
    const int x0 = std::max(0, static_cast<int>(r.xMin())), x1 = std::min(w, static_cast<int>(std::ceil(r.xMax())));
    const int top = std::max(0, h - static_cast<int>(std::ceil(r.yMax()))),
              bottom = std::min(h, h - static_cast<int>(r.yMin()));
    for (int y = top; y < bottom; ++y)
      for (int x = x0; x < x1; ++x) underPanel[static_cast<std::size_t>(y) * w + x] = 1;
  }
  cover = Cover{};
  for (int y = 0; y < h; ++y) {
    const bool sky = static_cast<float>(h - 1 - y) > horizonY;
    for (int x = 0; x < w; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      const int change = std::abs(with_[i] - without_[i]) + std::abs(with_[i + 1] - without_[i + 1]) +
                         std::abs(with_[i + 2] - without_[i + 2]);
      if (change <= kChanged) continue;
      if (underPanel[static_cast<std::size_t>(y) * w + x]) {
        ++cover.underInterface;
        continue;
      }
      const int fromGround = std::abs(without_[i] - groundOnly_[i]) + std::abs(without_[i + 1] - groundOnly_[i + 1]) +
                             std::abs(without_[i + 2] - groundOnly_[i + 2]);
      if (fromGround > kChanged) {
        ++cover.scenery;
        continue;
      }
      const cv::Rgb object = PixelLinear(with_, i), behind = PixelLinear(without_, i);
      for (std::size_t v = 0; v < cv::kVisions.size(); ++v) {
        const double lo = cv::Luminance(cv::Simulate(object, cv::kVisions[v]));
        const double lb = cv::Luminance(cv::Simulate(behind, cv::kVisions[v]));
        (sky ? cover.objectSky : cover.objectGround)[v] += lo;
        (sky ? cover.behindSky : cover.behindGround)[v] += lb;
      }
      for (int c = 0; c < 3; ++c) {
        cover.objectColour[c] += object[c];
        if (!sky) cover.behindGroundColour[c] += behind[c];
      }
      ++(sky ? cover.sky : cover.ground);
    }
  }
  return cover.ground + cover.sky + cover.scenery >= kMinPixels;
}

void HazardContrastProbe::AfterFrame(engine::Scene& scene, engine::RenderSystem& render, engine::Window& window) {
  if (++frame_ % every_ != 0) return;
  std::vector<HazardWatch*> watches;
  scene.FindComponents(watches);
  if (watches.empty() || watches.front()->InWarning().empty()) return;
  const HazardWatch& watch = *watches.front();
  const std::string look = TimeRatio::isNormalRatio() ? " (normal look)" : " (slowed look)";
  std::vector<engine::OcclusionFade*> fades;
  scene.FindComponents(fades);
  for (const HazardWatch::Hazard& hazard : watch.InWarning()) {
    Obstacle* obstacle = hazard.obstacle.Get();
    if (!obstacle) continue;
    // An obstacle between the camera and the runner is faded on purpose, to show the runner:
    // its faded look is not its colour against the ground.
    std::vector<engine::Renderer*> renderers;
    obstacle->gameObject().GetComponentsInChildren(renderers);
    const bool faded = std::any_of(renderers.begin(), renderers.end(), [&](const engine::Renderer* r) {
      return std::any_of(fades.begin(), fades.end(), [&](const engine::OcclusionFade* f) { return f->IsFaded(*r); });
    });
    if (faded) {
      ++fadedSkipped_;
      continue;
    }
    Cover cover;
    if (!Measure(obstacle->gameObject(), scene, render, window, cover)) continue;
    Figures& f = byKind_[KindOf(obstacle->gameObject()) + look];
    ++f.samples;
    const std::size_t n = cover.ground + cover.sky;
    if (n == 0) continue;
    cv::Rgb mean{};
    for (int c = 0; c < 3; ++c) mean[c] = cover.objectColour[c] / static_cast<double>(n);
    hazardColours_.emplace_back(KindOf(obstacle->gameObject()) + look, mean);
    for (std::size_t v = 0; v < cv::kVisions.size(); ++v) {
      // Only a part with enough pixels counts: a few pixels of sky over a low obstacle are edges.
      if (cover.ground >= kMinPixels)
        f.minGround[v] = std::min(f.minGround[v], cv::ContrastRatio(cover.objectGround[v] / cover.ground,
                                                                    cover.behindGround[v] / cover.ground));
      if (cover.sky >= kMinPixels)
        f.minSky[v] =
            std::min(f.minSky[v], cv::ContrastRatio(cover.objectSky[v] / cover.sky, cover.behindSky[v] / cover.sky));
      if (cover.ground >= kMinPixels) {
        cv::Rgb ground{};
        for (int c = 0; c < 3; ++c) ground[c] = cover.behindGroundColour[c] / static_cast<double>(cover.ground);
        const double d = cv::DeltaE2000(cv::ToLab(cv::Simulate(mean, cv::kVisions[v])),
                                        cv::ToLab(cv::Simulate(ground, cv::kVisions[v])));
        f.minDeltaGround[v] = std::min(f.minDeltaGround[v], d);
      }
    }
  }
  // The gems in warning range, measured the same way, for the hazard-or-gem question.
  CoreController* core = nullptr;
  if (CoreController* c = watch.core.Get()) core = c;
  const Player* player = core ? core->CurrentPlayer() : nullptr;
  if (!player) return;
  std::vector<SampleTarget*> gems;
  scene.FindComponents(gems);
  for (SampleTarget* gem : gems) {
    if (gem->Consumed() || !gem->gameObject().activeInHierarchy()) continue;
    const engine::Transform& runner = player->transform();
    const engine::Vec3 p = gem->transform().position();
    engine::Aabb box{p - engine::Vec3{0.3f, 0.3f, 0.3f}, p + engine::Vec3{0.3f, 0.6f, 0.3f}};
    float ahead = 0, side = 0;
    engine::Vec3 forward = runner.forward(), right = runner.right();
    forward.y = right.y = 0;
    if (!HazardWatch::Measure(box, runner.position(), forward.Normalized(), right.Normalized(), watch.warningDistance,
                              watch.sideReach, ahead, side))
      continue;
    Cover cover;
    if (!Measure(gem->gameObject(), scene, render, window, cover)) continue;
    for (int c = 0; c < 3; ++c) gemColour_[c] += cover.objectColour[c];
    gemPixels_ += cover.ground + cover.sky;
  }
  // The frame on the screen is the normal one.
  render.OnRender(scene);
}

bool HazardContrastProbe::AllAtLeast(double minimum) const {
  for (const auto& [kind, f] : byKind_)
    for (std::size_t v = 0; v < cv::kVisions.size(); ++v)
      if (f.minGround[v] < minimum || f.minSky[v] < minimum) return false;
  return !byKind_.empty();
}

std::string HazardContrastProbe::Json() const {
  const auto figure = [](double v) { return v >= 99 ? std::string("null") : Fixed(v, 2); };
  std::string out = "{\"hazards\": [";
  bool first = true;
  for (const auto& [kind, f] : byKind_) {
    out += first ? "\n " : ",\n ";
    first = false;
    out += "{\"kind\": \"" + kind + "\", \"samples\": " + std::to_string(f.samples);
    for (std::size_t v = 0; v < cv::kVisions.size(); ++v) {
      const std::string name = cv::Name(cv::kVisions[v]);
      out += ", \"" + name + "\": {\"groundContrast\": " + figure(f.minGround[v]) +
             ", \"skyContrast\": " + figure(f.minSky[v]) +
             ", \"groundDeltaE\": " + (f.minDeltaGround[v] >= 999 ? "null" : Fixed(f.minDeltaGround[v], 1)) + "}";
    }
    out += "}";
  }
  out += "\n], \"fadedSkipped\": " + std::to_string(fadedSkipped_) + ", \"gemDeltaE\": {";
  // The smallest colour difference between a sampled hazard and the gems' mean colour.
  for (std::size_t v = 0; v < cv::kVisions.size(); ++v) {
    double least = 999;
    if (gemPixels_ > 0) {
      cv::Rgb gem{};
      for (int c = 0; c < 3; ++c) gem[c] = gemColour_[c] / static_cast<double>(gemPixels_);
      for (const auto& [kind, colour] : hazardColours_)
        least = std::min(least, cv::DeltaE2000(cv::ToLab(cv::Simulate(colour, cv::kVisions[v])),
                                               cv::ToLab(cv::Simulate(gem, cv::kVisions[v]))));
    }
    out += std::string(v ? ", " : "") + "\"" + cv::Name(cv::kVisions[v]) +
           "\": " + (least >= 999 ? "null" : Fixed(least, 1));
  }
  return out + "}}\n";
}

std::string HazardContrastProbe::Table() const {
  std::string out = "hazard                          n   ground contrast (N/P/D/T)      sky contrast (N/P/D/T)\n";
  const auto cell = [](double v) { return v >= 99 ? std::string("   -") : Fixed(v, 1); };
  for (const auto& [kind, f] : byKind_) {
    char line[256];
    std::snprintf(line, sizeof line, "%-30s %3d   %5s %5s %5s %5s         %5s %5s %5s %5s\n", kind.c_str(), f.samples,
                  cell(f.minGround[0]).c_str(), cell(f.minGround[1]).c_str(), cell(f.minGround[2]).c_str(),
                  cell(f.minGround[3]).c_str(), cell(f.minSky[0]).c_str(), cell(f.minSky[1]).c_str(),
                  cell(f.minSky[2]).c_str(), cell(f.minSky[3]).c_str());
    out += line;
  }
  return out;
}

void WriteContrastReport(const HazardContrastProbe& probe, const std::string& path) {
  std::printf("%s", probe.Table().c_str());
  std::fflush(stdout);
  if (!engine::Files::WriteTextAtomic(path, probe.Json()))
    engine::Log::Error("Could not write the contrast report " + path);
}
