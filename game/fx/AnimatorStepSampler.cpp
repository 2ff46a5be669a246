// Sub-stepping an animation state machine by hand and reporting each sub-step's time.
#include "game/fx/AnimatorStepSampler.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

AnimatorStepSampler* AnimatorStepSampler::Get(engine::GameObject* animatorObject) {
  if (!animatorObject) return nullptr;
  // A sampler that removed itself is skipped by the lookup, so a new one takes its place.
  if (auto* existing = animatorObject->GetComponent<AnimatorStepSampler>(); existing && existing->IsLive())
    return existing;
  return &animatorObject->AddComponent<AnimatorStepSampler>();
}

namespace {
// The sampler of a Get that added a listener: its step set, the listener's connection kept.
AnimatorStepSampler* Listening(AnimatorStepSampler& sampler, float step, engine::Connection added,
                               engine::Connection* connection) {
  if (connection) *connection = added;
  sampler.timeStep = step;
  return &sampler;
}
}  // namespace

AnimatorStepSampler* AnimatorStepSampler::Get(engine::GameObject* animatorObject, float step,
                                              const engine::Object& owner, StepListener onStepUpdate,
                                              engine::Connection* connection) {
  AnimatorStepSampler* sampler = Get(animatorObject);
  if (!sampler) return nullptr;
  return Listening(*sampler, step, sampler->AddStepListener(owner, std::move(onStepUpdate)), connection);
}

AnimatorStepSampler* AnimatorStepSampler::Get(engine::GameObject* animatorObject, float step, StepListener onStepUpdate,
                                              engine::Connection* connection) {
  AnimatorStepSampler* sampler = Get(animatorObject);
  if (!sampler) return nullptr;
  return Listening(*sampler, step, sampler->AddStepListener(std::move(onStepUpdate)), connection);
}

void AnimatorStepSampler::RemoveStepListener(engine::Connection& connection) {
  _onStepUpdate.Unsubscribe(connection);
  if (_onStepUpdate.Empty()) Release();
}

void AnimatorStepSampler::ClearStepListeners() {
  _onStepUpdate.Clear();
  Release();
}

void AnimatorStepSampler::Release() {
  if (released_) return;
  released_ = true;
  // Hand the state machine back now, so it does not miss this frame's ordinary step.
  if (engine::Animator* a = animator.Get()) a->SetEnabled(true);
  engine::Destroy(*this);
}

void AnimatorStepSampler::TakeOver() {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (engine::Animator* a = animator.Get(); a && a->enabled()) a->SetEnabled(false);
}

void AnimatorStepSampler::OnEnabled() {
  if (!released_) TakeOver();
}

void AnimatorStepSampler::OnFirstFrame() {
  if (!released_ && !animator) TakeOver();
}

void AnimatorStepSampler::OnDisabled() {
  // Disabled or removed: the engine advances the state machine again.
  if (engine::Animator* a = animator.Get()) a->SetEnabled(true);
}

void AnimatorStepSampler::OnFrame() {
  if (released_) return;
  engine::Animator* a = animator.Get();
  if (a && a->enabled()) a->SetEnabled(false);

  float step = timeStep;
  if (!(step > 0)) {
    static bool warned = false;
    if (!warned) engine::Log::Warning("AnimatorStepSampler: timeStep must be above 0; sampling once a frame", this);
    warned = true;
    step = 0;
  }

  const float dt = engine::Time::DeltaTime();
  const float now = engine::Time::time();
  const float t0 = now - dt;
  float remaining = dt;
  float elapsed = 0;
  while (step > 0 && remaining > step) {
    if (a) a->Update(step);
    elapsed += step;
    _onStepUpdate.Invoke(t0 + elapsed);
    remaining -= step;
  }
  if (a) a->Update(remaining);
  // The last sub-step ends at the current time exactly (no rounding drift across frames).
  _onStepUpdate.Invoke(now);
}
