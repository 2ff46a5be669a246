// Takes over the animation state machine of its object and advances it by hand in fixed
// sub-steps, reporting the end time of each sub-step, so that work clocked by it (ghost
// snapshots) never falls further apart than one step, whatever the frame rate.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Signal.h"

class AnimatorStepSampler : public engine::Component {
 public:
  using StepListener = engine::Signal<float>::Listener;

  /// Sub-step length, seconds; must be above 0 (anything else samples once a frame).
  float timeStep = 0.02f;
  /// The state machine it drives; looked up on the own object when empty.
  engine::Ref<engine::Animator> animator;

  template <class V>
  void Fields(V& v) {
    v("timeStep", timeStep);
  }

  /// Null for a missing object; otherwise the live sampler on it, or a new one added to it.
  static AnimatorStepSampler* Get(engine::GameObject* animatorObject);
  /// The same, then adds onStepUpdate to its callbacks for as long as owner lives (its
  /// connection in *connection when given) and sets its timeStep.
  static AnimatorStepSampler* Get(engine::GameObject* animatorObject, float timeStep, const engine::Object& owner,
                                  StepListener onStepUpdate, engine::Connection* connection = nullptr);
  /// The same with an unowned callback: its user removes it (RemoveStepListener).
  static AnimatorStepSampler* Get(engine::GameObject* animatorObject, float timeStep, StepListener onStepUpdate,
                                  engine::Connection* connection = nullptr);

  /// The callbacks, each called with every sub-step's end time (game seconds).
  engine::Signal<float>& OnStepUpdate() { return _onStepUpdate; }
  /// A callback that ends with owner (the usual form for components); its user may still
  /// remove it early (RemoveStepListener), which also lets the sampler go when none remain.
  engine::Connection AddStepListener(const engine::Object& owner, StepListener listener) {
    return _onStepUpdate.Subscribe(owner, std::move(listener));
  }
  /// An unowned callback: its user removes it (RemoveStepListener), which also lets the sampler
  /// go when none remain.
  engine::Connection AddStepListener(StepListener listener) {
    return _onStepUpdate.SubscribeUnowned(std::move(listener));
  }
  /// Removes one callback; the sampler removes itself when none remain.
  void RemoveStepListener(engine::Connection& connection);
  /// Removes every callback, and so the sampler.
  void ClearStepListeners();
  /// False once the sampler has removed itself (it goes at the end of the frame).
  bool IsLive() const { return !released_; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void TakeOver();
  void Release();

  engine::Signal<float> _onStepUpdate;
  bool released_ = false;
};
