// The animation pass: one Update per live animator of the scene, each with its own clock.
// The batch is a reusable buffer, so a steady frame allocates nothing.
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void AnimationSystem::OnAnimate(Scene& scene) {
  batch_.clear();
  for (Animator* a : Animator::Live())
    if (&a->gameObject().scene() == &scene) batch_.push_back(a->Handle());
  for (const ObjectHandle& h : batch_) {
    auto* a = static_cast<Animator*>(Object::Resolve(h));
    if (!a || !a->IsActiveAndEnabled()) continue;
    a->Update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
  }
}

}  // namespace engine
