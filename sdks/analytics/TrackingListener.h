// The four answers of the tracking-authorization request, as the analytics SDK reports them to
// its listener. The request itself exists only in Apple builds.
#pragma once

namespace Metricor {

enum class TrackingAuthorization { Authorized, Denied, NotDetermined, Restricted };

class ITrackingListener {
 public:
  virtual ~ITrackingListener() = default;
  virtual void TrackingAuthorized() = 0;
  virtual void TrackingDenied() = 0;
  virtual void TrackingNotDetermined() = 0;
  virtual void TrackingRestricted() = 0;
};

}  // namespace Metricor
