// Pending SDK reports delivered once a frame.
#include "sdks/SdkClock.h"

#include <memory>

#include "sdks/ads/Advertisement.h"
#include "sdks/analytics/MetricorAnalytics.h"

namespace sdks {

// Moves the ad and analytics reports on at each frame's end, ads first.
void SdkClock::OnFrameEnd(engine::Scene&) {
  PellorAds::Advertisement::Update();
  Metricor::MetricorAnalytics::Update();
}

void SdkClock::EnsureInstalled() {
  if (!engine::Engine::HasCurrent()) return;
  engine::Engine& current = engine::Engine::Current();
  // A second clock would run both updates twice a frame and halve every delay counted in frames.
  if (!current.GetSystem<SdkClock>()) current.AddSystem(std::make_unique<SdkClock>());
}

}  // namespace sdks
