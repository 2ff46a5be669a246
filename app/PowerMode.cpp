// Following battery mode's reasons and applying them to the frames.
#include "PowerMode.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/PowerSaving.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/RenderSystem.h"

using engine::PowerSaving;

// The cap is set here so that it already holds before the first Update; 0 stands for no cap.
PowerMode::PowerMode(double probeSeconds, std::optional<int> fpsCap) : probeSeconds_(probeSeconds), fpsCap_(fpsCap) {
  engine::Application::SetFrameRateCap(fpsCap_.value_or(0));
}

bool PowerMode::Update(double nowSeconds) {
  // An empty lastProbe_ makes the first call ask at once. The answer is stored before Active() is
  // read, so it counts in this same frame.
  if (probeSeconds_ > 0 && (!lastProbe_ || nowSeconds - *lastProbe_ >= probeSeconds_)) {
    lastProbe_ = nowSeconds;
    PowerSaving::SetDevice(PowerSaving::ProbeDevice());
  }
  const bool active = PowerSaving::Active();
  if (started_ && active == active_) return false;
  // The first call gets past the return above even when battery mode is off, but then reports no
  // change and logs nothing.
  const bool changed = started_ || active;
  started_ = true;
  active_ = active;
  if (active)
    engine::Log::Info("Battery mode on: " + PowerSaving::ReasonText());
  else if (changed)
    engine::Log::Info("Battery mode off");
  const int cap = fpsCap_.value_or(0);
  // Battery mode only ever lowers the rate: a command line cap already below kFrameRate stays.
  engine::Application::SetFrameRateCap(active && (cap <= 0 || cap > PowerSaving::kFrameRate) ? PowerSaving::kFrameRate
                                                                                             : cap);
  return changed;
}

void PowerMode::ApplyLook(engine::RenderSystem* render, engine::GlesBackend* gles, int normalSamples) const {
  if (render) render->shadowsAllowed = !active_;
  if (gles) gles->SetSceneSamples(active_ ? 0 : normalSamples);
}
