// DelayedDestroy: gives its object back to its pool (or destroys it when it has none) a set
// time after it appeared; the countdown restarts whenever the pool hands the object out.
#pragma once

#include "engine/core/Component.h"
#include "toolkit/pooling/PooledObjectListener.h"

namespace TAMRIK::PellorToolkit {

class DelayedDestroy : public engine::Component, public PooledObjectListener {
 public:
  /// Seconds before the release.
  float delay = 1;
  /// Counts real time rather than scaled game time.
  bool unscaledTime = false;
  /// Seconds left.
  float remainingDelay = 0;

  template <class V>
  void Fields(V& v) {
    v("delay", delay);
    v("unscaledTime", unscaledTime);
  }

  void OnRelease() override {}
  void OnReset() override { remainingDelay = delay; }

 protected:
  void OnFirstFrame() override { remainingDelay = delay; }
  void OnFrame() override;
};

}  // namespace TAMRIK::PellorToolkit
