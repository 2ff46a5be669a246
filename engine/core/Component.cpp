// Component identity, enabling and routines.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::Name() const { return gameObject_->Name(); }
void Component::SetName(std::string name) { gameObject_->SetName(std::move(name)); }

// The flag is stored even when nothing else can happen yet: without an object, or while being
// destroyed, no lifecycle call follows.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!gameObject_ || destroying_) return;
  Scene& scene = gameObject_->scene();
  // On an inactive object neither branch runs. Disabling checks live_ rather than the hierarchy,
  // so OnDisabled only answers an earlier OnEnabled.
  if (enabled && gameObject_->activeInHierarchy())
    scene.CreateAndEnable(*this);
  else if (!enabled && live_)
    scene.Disable(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // A component that is not live gets an empty handle and the routine is discarded unrun.
  if (!live_) return {};
  return Engine::Current().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  // Engine::Current() asserts that an engine exists, so without one stopping does nothing.
  if (Engine::HasCurrent()) Engine::Current().routines().Stop(handle);
}

// Each default leaves only its own pass; the other two are left separately, on their first visit.
void Component::OnPhysicsStep() { gameObject_->scene().LeavePass(*this, Scene::kPhysicsPass); }
void Component::OnFrame() { gameObject_->scene().LeavePass(*this, Scene::kFramePass); }
void Component::OnLateFrame() { gameObject_->scene().LeavePass(*this, Scene::kLateFramePass); }

void Component::StopAllRoutines() {
  if (Engine::HasCurrent()) Engine::Current().routines().StopAll(*this);
}

}  // namespace engine
