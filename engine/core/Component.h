// Component: a unit of behaviour on a scene object, and the lifecycle the engine drives.
//
// Lifecycle, called only on components of objects that are active in the hierarchy:
//   OnCreated      once, the first time the object is active in the hierarchy (an object cloned
//                  or loaded inactive runs it when first activated), even if the component is
//                  disabled; followed at once by OnEnabled when the component is enabled.
//   OnEnabled      whenever the component becomes enabled and its object active in hierarchy.
//   OnDisabled     whenever either stops holding; also before destruction.
//   OnFirstFrame   once, before the component's first OnPhysicsStep or OnFrame: the components
//                  enabled since the last pass get it at the start of the next physics step and
//                  before the frame pass, whichever comes first.
//   OnPhysicsStep  every fixed step that starts after the component was enabled: one enabled
//                  during a physics step (a fresh clone as well as a pooled object enabled again)
//                  is first stepped in the next step, of the same frame when there is one.
//   OnFrame        every frame; OnLateFrame after all OnFrame calls and animators.
//   OnTriggerEntered when one of its object's trigger volumes starts touching another collider.
//   OnFocusChanged, OnQuitting  application focus and quit.
//   OnDestroyed    when destroyed, if OnCreated ran.
// One frame: input, time, physics steps (pending OnFirstFrame, OnPhysicsStep on all, then
// overlap detection and OnTriggerEntered), pending OnFirstFrame, OnFrame, routines, animators,
// OnLateFrame, render, end-of-frame routines, pending destroys.
// Destroy takes effect at the end of the frame: until then the object keeps its calls, but
// lookups (GetComponent, the children searches, Scene::Find, Scene::FindComponents) no longer
// find it, nor anything under an object waiting to be destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Scene;
class Routine;
struct RoutineHandle;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& Name() const override;
  void SetName(std::string name) override;

  bool enabled() const { return enabled_; }
  /// Enabling or disabling runs OnEnabled / OnDisabled at once when the object is active.
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return live_; }
  /// True once OnCreated ran.
  bool IsCreated() const { return created_; }

  /// The first T on this component's object (defined in GameObject.h).
  template <class T>
  T* GetComponent() const;

  /// Runs routine on this component now until its first wait; it is stopped when this
  /// component is disabled or destroyed. Starting on an inactive component does nothing.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 protected:
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnFirstFrame() {}
  // The base versions of the three calls below tell the scene that this type has no such
  // call, so that its passes stop visiting the component: an override never calls them.
  virtual void OnFrame();
  virtual void OnLateFrame();
  virtual void OnPhysicsStep();
  virtual void OnTriggerEntered(Collider& /*other*/) {}
  virtual void OnFocusChanged(bool /*focused*/) {}
  virtual void OnQuitting() {}
  virtual void OnDestroyed() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class ComponentCalls;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;      // OnCreated ran
  bool live_ = false;         // OnEnabled ran and OnDisabled did not since
  bool started_ = false;      // OnFirstFrame ran
  bool startQueued_ = false;  // waiting in the scene's first-frame list
  bool destroying_ = false;
  bool destroyQueued_ = false;  // Destroy was asked for: lookups no longer find it
  bool hasLifecycle_ = true;    // false for transforms: no calls, not in the dispatch list
  int liveIndex_ = -1;          // slot in the scene's dispatch list
  // Slots in the scene's lists of the physics step, frame and late frame passes; a pass whose
  // call the type does not have is marked in skipsPasses_ and never joined again.
  int passIndex_[3] = {-1, -1, -1};
  std::uint8_t skipsPasses_ = 0;
};

/// The engine's entry to the protected lifecycle calls (physics and platform systems use it).
class ComponentCalls {
 public:
  static void TriggerEntered(Component& c, Collider& other) { c.OnTriggerEntered(other); }
  static void FocusChanged(Component& c, bool focused) { c.OnFocusChanged(focused); }
  static void Quitting(Component& c) { c.OnQuitting(); }
  static void PhysicsStep(Component& c) { c.OnPhysicsStep(); }
  static void Frame(Component& c) { c.OnFrame(); }
  static void LateFrame(Component& c) { c.OnLateFrame(); }
  static void FirstFrame(Component& c) { c.OnFirstFrame(); }
  static void Created(Component& c) { c.OnCreated(); }
  static void Enabled(Component& c) { c.OnEnabled(); }
  static void Disabled(Component& c) { c.OnDisabled(); }
  static void Destroyed(Component& c) { c.OnDestroyed(); }
};

}  // namespace engine
