// Scene: owns scene objects and drives their lifecycle. A playing scene runs the lifecycle
// calls; a template scene (held by the asset database) only stores objects to clone.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class Scene {
 public:
  explicit Scene(bool playing = true, std::string name = "scene");
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  bool IsPlaying() const { return playing_; }

  /// The playing scene that new objects go to when no parent says otherwise.
  static Scene* Active();
  static void SetActive(Scene* scene);

  /// A new active object with a transform, under parent (or at the root).
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  /// Same, but the object stays outside the lifecycle until FinishConstruction (loaders and
  /// cloning fill it completely first).
  GameObject& CreateUnderConstruction(std::string name, Transform* parent = nullptr);
  /// Ends construction of a subtree and runs the lifecycle of whatever became active.
  void FinishConstruction(GameObject& root);

  const std::vector<Transform*>& RootTransforms() const { return roots_; }
  /// A root object by name, or a descendant by a "/" path starting at a root's name.
  GameObject* Find(std::string_view path) const;
  /// Every live component of type T on active objects (dispatch order).
  template <class T>
  void FindComponents(std::vector<T*>& out) const {
    for (Component* c : live_)
      if (auto* t = c ? FastCast<T>(c) : nullptr; t && Findable(*c)) out.push_back(t);
  }

  /// Changes whenever what FindComponents can return may have changed (a component became
  /// live or stopped being live, an object was activated, reparented or marked for
  /// destruction), so that a caller can keep what it found until then.
  std::uint64_t ComponentsVersion() const { return componentsVersion_; }
  /// Queues the object for destruction at the end of the frame.
  void Destroy(Object& object);
  /// Destroys at once: OnDisabled, then OnDestroyed, children included.
  void DestroyImmediate(Object& object);
  /// Runs the destroys queued during the frame.
  void FlushDestroys();
  /// Destroys every object now (scene unload).
  void Clear();

  // Frame passes, called by the engine's frame loop.
  void RunPhysicsStep();
  void RunFirstFrames();
  void RunFrame();
  void RunLateFrame();
  void RunQuitting();
  void RunFocusChanged(bool focused);
  /// Calls fn on every live component (safe against changes made by fn).
  template <class Fn>
  void ForEachLive(Fn&& fn);

  std::size_t LiveCount() const { return live_.size() - liveHoles_; }

  /// The passes whose calls most components do not have: each keeps its own list of the live
  /// components that have the call, in dispatch order, so that a pass costs what it calls.
  enum Pass { kPhysicsPass, kFramePass, kLateFramePass, kPassCount };
  std::size_t ObjectCount() const { return objectCount_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  GameObject& NewObject(std::string name, Transform* parent, bool constructing);
  /// False for a component or object waiting to be destroyed.
  static bool Findable(const Component& c);
  void RemoveRoot(Transform* t);
  void AddRoot(Transform* t, int index = -1);
  void RefreshActive(GameObject& root);
  bool ComputeActive(const GameObject& go) const;
  void CollectChanged(GameObject& go, bool parentActive, std::vector<ObjectHandle>& out);
  void DestroyNow(Object& object);
  void Enable(Component& c);
  void Disable(Component& c);
  void CreateAndEnable(Component& c);
  void DestroyObjectNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void CompactLive();
  /// Called by the base version of a pass's call: c's type has none, so c leaves the pass.
  void LeavePass(Component& c, Pass pass);
  /// Calls call on every started component of the pass's list (safe against changes it makes).
  void RunPass(Pass pass, void (*call)(Component&));

  std::string name_;
  bool playing_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::size_t objectCount_ = 0;
  std::vector<Transform*> roots_;
  std::vector<Component*> live_;  // enabled components of active objects; null = hole
  std::size_t liveHoles_ = 0;
  std::uint64_t componentsVersion_ = 0;
  // Subsequences of live_, in its order; null = hole.
  struct PassList {
    std::vector<Component*> list;
    std::size_t holes = 0;
  };
  PassList passes_[kPassCount];
  int dispatching_ = 0;  // >0 while a pass walks live_: holes are left, not compacted
  std::vector<ObjectHandle> pendingStart_;
  std::vector<ObjectHandle> pendingDestroy_;
  std::vector<ObjectHandle> destroyBatch_;
  std::vector<ObjectHandle> startBatch_;
  std::vector<ObjectHandle> deferredDestroy_;
  int destroyDepth_ = 0;
  // Reused by DestroyObjectNow, which never nests (DestroyImmediate defers nested requests),
  // so that destroying an object tree at run time does not allocate once warm.
  std::vector<GameObject*> destroySubtree_;
  std::vector<Transform*> destroyStack_;
  std::vector<ObjectHandle> destroyComponents_;
  // Reusable buffers for activation walks, one per nesting depth (no allocation once warm).
  std::deque<std::vector<ObjectHandle>> walkBuffers_;  // deque: nested walks keep references valid
  int walkDepth_ = 0;
};

template <class Fn>
void Scene::ForEachLive(Fn&& fn) {
  ++dispatching_;
  const std::size_t count = live_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = live_[i]) fn(*c);
  if (--dispatching_ == 0) CompactLive();
}

}  // namespace engine
