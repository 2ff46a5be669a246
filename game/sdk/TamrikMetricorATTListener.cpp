// The consent prompt on iOS, direct initialization elsewhere.
#include "game/sdk/TamrikMetricorATTListener.h"

#include "engine/core/Application.h"
#include "sdks/analytics/MetricorAnalytics.h"

namespace Assets::TamrikModules {

using Metricor::MetricorAnalytics;

void TamrikMetricorATTListener::OnFirstFrame() {
#if defined(__APPLE__)
  if (engine::Application::platform() == engine::RuntimePlatform::IPhone) {
    MetricorAnalytics::RequestTrackingAuthorization(this);
    return;
  }
#endif
  MetricorAnalytics::Initialize();
}

// Whatever the answer, analytics start; the SDK itself honours the answer.
void TamrikMetricorATTListener::TrackingAuthorized() { MetricorAnalytics::Initialize(); }
void TamrikMetricorATTListener::TrackingDenied() { MetricorAnalytics::Initialize(); }
void TamrikMetricorATTListener::TrackingNotDetermined() { MetricorAnalytics::Initialize(); }
void TamrikMetricorATTListener::TrackingRestricted() { MetricorAnalytics::Initialize(); }

}  // namespace Assets::TamrikModules
