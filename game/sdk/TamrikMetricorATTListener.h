// Starts the analytics SDK: on iOS once the tracking-consent prompt is answered, elsewhere
// straight away before the first frame (no prompt exists there).
#pragma once

#include "engine/core/Component.h"
#include "sdks/analytics/TrackingListener.h"

namespace Assets::TamrikModules {

class TamrikMetricorATTListener : public engine::Component, public Metricor::ITrackingListener {
 public:
  template <class V>
  void Fields(V&) {}

  void TrackingAuthorized() override;
  void TrackingDenied() override;
  void TrackingNotDetermined() override;
  void TrackingRestricted() override;

 protected:
  void OnFirstFrame() override;
};

}  // namespace Assets::TamrikModules
