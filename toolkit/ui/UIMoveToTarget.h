// UIMoveToTarget: flies an interface element to a target rectangle along two curves (one for
// each axis), after a delay, on scaled game time; one flight at a time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/events/Signal.h"
#include "engine/math/AnimationCurve.h"
#include "toolkit/pooling/PooledObjectListener.h"

namespace engine {
class RectTransform;
}

namespace TAMRIK::PellorToolkit::UI {

class UIMoveToTarget : public engine::Component, public PooledObjectListener {
 public:
  engine::Ref<engine::RectTransform> target;
  float initialDelay = 0;
  float animDuration = 0;
  engine::AnimationCurve xCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::AnimationCurve yCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  bool autoStart = true;
  /// Give the object back (to its pool, or destroy it) when the flight ends.
  bool destroyOnEnd = false;
  /// Raised when a flight ends; set in code only.
  engine::Signal<> onMoveDone;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("initialDelay", initialDelay);
    v("animDuration", animDuration);
    v("xCurve", xCurve);
    v("yCurve", yCurve);
    v("autoStart", autoStart);
    v("destroyOnEnd", destroyOnEnd);
  }

  /// Starts a flight; ignored while one runs.
  void StartMove();
  bool Moving() const { return moving_; }

  void OnRelease() override {}
  void OnReset() override {}

 protected:
  void OnFirstFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Routine Move();

  engine::Ref<engine::RectTransform> rectTransform;
  bool moving_ = false;
};

}  // namespace TAMRIK::PellorToolkit::UI
