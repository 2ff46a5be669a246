// Scene object ownership, activation walks, frame passes and deferred destruction.
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {
namespace {
// Shared by the whole process, not kept per EngineContext, and non-owning: a scene's destructor
// resets it only when it still points to that scene.
Scene* activeScene = nullptr;
}

Scene* Scene::Active() { return activeScene; }
void Scene::SetActive(Scene* scene) { activeScene = scene; }

Scene::Scene(bool playing, std::string name) : name_(std::move(name)), playing_(playing) {}

// Clear runs first, while the members still exist and Active() can still return this scene to the
// teardown callbacks.
Scene::~Scene() {
  Clear();
  if (activeScene == this) activeScene = nullptr;
}

// Leaves the object inactive: the caller must follow with RefreshActive, or with
// FinishConstruction when constructing is true. sceneIndex_ is read before the push, so it equals
// the object's position in objects_, which DestroyObjectNow relies on.
GameObject& Scene::NewObject(std::string name, Transform* parent, bool constructing) {
  assert((!parent || &parent->gameObject().scene() == this) && "parent belongs to another scene");
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& go = *owned;
  go.constructing_ = constructing;
  go.sceneIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  ++objectCount_;
  go.transform_->AttachTo(parent, -1);
  return go;
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  GameObject& go = NewObject(std::move(name), parent, false);
  RefreshActive(go);
  return go;
}

// The constructing_ flag makes ComputeActive false, so components added meanwhile get no lifecycle
// calls until FinishConstruction.
GameObject& Scene::CreateUnderConstruction(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, true);
}

// The whole subtree has to be cleared because CollectChanged treats an object still under
// construction as inactive and would leave out everything below it.
void Scene::FinishConstruction(GameObject& root) {
  // Clear the flag on the whole subtree before any callback can look at it.
  std::vector<Transform*> stack{&root.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject().constructing_ = false;
    for (Transform* c : t->children()) stack.push_back(c);
  }
  RefreshActive(root);
}

// An index that is negative or past the end appends.
void Scene::AddRoot(Transform* t, int index) {
  if (index < 0 || index > static_cast<int>(roots_.size()))
    roots_.push_back(t);
  else
    roots_.insert(roots_.begin() + index, t);
}

void Scene::RemoveRoot(Transform* t) {
  // Searched from the back: teardown (Clear) removes the newest root first, so tearing down n
  // roots is linear. The others keep their order, which UI drawing and events follow.
  auto it = std::find(roots_.rbegin(), roots_.rend(), t);
  // A reverse iterator's base() is one element further on, hence std::next. With three roots and a
  // match on the last, it.base() is end() and std::next(it).base() is the last element itself.
  if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

// For "A/B/C" the head is "A" and the root is asked for "B/C". Without a slash, substr clips npos
// to the full length, so the head is the entire path. Root names may repeat: when the rest isn't
// found under one root, the next with that name is tried.
GameObject* Scene::Find(std::string_view path) const {
  std::string_view head = path.substr(0, path.find('/'));
  for (Transform* r : roots_) {
    if (r->gameObject().Name() != head) continue;
    GameObject* found = nullptr;
    if (head.size() == path.size())
      found = &r->gameObject();
    else if (Transform* t = r->Find(path.substr(head.size() + 1)))
      found = &t->gameObject();
    if (found) return found->PendingDestroy() ? nullptr : found;
  }
  return nullptr;
}

// Reads the parent's cached flag instead of walking up, so ancestors must be settled before their
// descendants.
bool Scene::ComputeActive(const GameObject& go) const {
  const Transform* p = go.transform_->parent();
  bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
  return playing_ && parentActive && go.activeSelf_ && !go.constructing_ && !go.destroying_;
}

// Stops at an object whose state stays the same, since its descendants' inputs haven't changed
// either. Handles are added before recursing, which puts parents ahead of children.
void Scene::CollectChanged(GameObject& go, bool parentActive, std::vector<ObjectHandle>& out) {
  const bool state = playing_ && parentActive && go.activeSelf_ && !go.constructing_ && !go.destroying_;
  if (state == go.activeInHierarchy_) return;
  go.activeInHierarchy_ = state;
  for (const auto& c : go.components_)
    if (c->hasLifecycle_) out.push_back(c->Handle());
  for (Transform* child : go.transform_->children_) CollectChanged(*child->gameObject_, state, out);
}

void Scene::RefreshActive(GameObject& root) {
  ++componentsVersion_;  // also a move under an object marked for destruction
  const bool newState = ComputeActive(root);
  if (newState == root.activeInHierarchy_) return;

  // Callbacks can change activation again and re-enter this method, so each nesting depth uses its
  // own list.
  if (walkDepth_ >= static_cast<int>(walkBuffers_.size())) walkBuffers_.emplace_back();
  std::vector<ObjectHandle>& changed = walkBuffers_[static_cast<std::size_t>(walkDepth_++)];
  changed.clear();
  // Settle every flag of the subtree first, then call out, so callbacks see a consistent
  // tree. Every change in the subtree goes the same way as the root's.
  const Transform* parent = root.transform_->parent();
  CollectChanged(root, parent ? parent->gameObject().activeInHierarchy_ : true, changed);

  for (std::size_t i = 0; i < changed.size(); ++i) {
    // Handles are stored instead of pointers because an earlier callback may have destroyed this
    // component.
    auto* c = static_cast<Component*>(Object::Resolve(changed[i]));
    if (!c || c->destroying_) continue;
    if (newState) {
      // An earlier callback may have deactivated this object again, and that nested walk has
      // already dealt with it.
      if (!c->gameObject_->activeInHierarchy_) continue;
      CreateAndEnable(*c);
    } else if (c->live_) {
      Disable(*c);
    }
  }
  --walkDepth_;
}

// OnCreated runs even for a component whose enabled_ is false; only OnEnabled depends on that
// flag. created_ is set before the call, so a nested walk can't run OnCreated twice.
void Scene::CreateAndEnable(Component& c) {
  if (!c.created_) {
    c.created_ = true;
    c.OnCreated();
  }
  // OnCreated may have disabled the component or deactivated its object.
  if (Object::Resolve(c.Handle()) && c.enabled_ && !c.live_ && !c.destroying_ && c.gameObject_->activeInHierarchy_)
    Enable(c);
}

// Registration is complete before OnEnabled, so a component that switches itself off there is
// found by Disable through its stored indices. startQueued_ keeps a component toggled off and on
// before its first frame from being queued twice.
void Scene::Enable(Component& c) {
  ++componentsVersion_;
  c.live_ = true;
  c.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&c);
  for (int p = 0; p < kPassCount; ++p) {
    if (c.skipsPasses_ & (1u << p)) continue;
    std::vector<Component*>& list = passes_[p].list;
    c.passIndex_[p] = static_cast<int>(list.size());
    list.push_back(&c);
  }
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.push_back(c.Handle());
  }
  c.OnEnabled();
}

// Entries are set to null, not erased, because a running pass walks these lists by index and the
// other components store their positions. Routines are stopped before OnDisabled runs.
void Scene::Disable(Component& c) {
  ++componentsVersion_;
  c.live_ = false;
  if (c.liveIndex_ >= 0) {
    live_[static_cast<std::size_t>(c.liveIndex_)] = nullptr;
    ++liveHoles_;
    c.liveIndex_ = -1;
  }
  for (int p = 0; p < kPassCount; ++p) {
    if (c.passIndex_[p] < 0) continue;
    passes_[p].list[static_cast<std::size_t>(c.passIndex_[p])] = nullptr;
    ++passes_[p].holes;
    c.passIndex_[p] = -1;
  }
  if (Engine::HasCurrent()) Engine::Current().routines().StopAll(c);
  c.OnDisabled();
  // Compacting costs a full walk, so it waits until holes exceed both 64 and a quarter of the
  // list: 65 holes among 200 entries trigger it (260 > 200), among 300 they don't.
  if (dispatching_ == 0 && liveHoles_ > 64 && liveHoles_ * 4 > live_.size()) CompactLive();
}

// Keeps the order of the remaining components and rewrites their indices: [a, null, b] becomes [a,
// b] and b's index goes from 2 to 1. It must not run during a pass, where the shift would make the
// loop miss components.
void Scene::CompactLive() {
  if (liveHoles_ > 0) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < live_.size(); ++r) {
      if (Component* c = live_[r]) {
        c->liveIndex_ = static_cast<int>(w);
        live_[w++] = c;
      }
    }
    live_.resize(w);
    liveHoles_ = 0;
  }
  for (int p = 0; p < kPassCount; ++p) {
    PassList& pass = passes_[p];
    if (pass.holes == 0) continue;
    std::size_t w = 0;
    for (std::size_t r = 0; r < pass.list.size(); ++r) {
      if (Component* c = pass.list[r]) {
        c->passIndex_[p] = static_cast<int>(w);
        pass.list[w++] = c;
      }
    }
    pass.list.resize(w);
    pass.holes = 0;
  }
}

// The skip bit keeps a later Enable from adding the component to this pass again; the component
// stays live and in its other passes.
void Scene::LeavePass(Component& c, Pass pass) {
  c.skipsPasses_ |= static_cast<std::uint8_t>(1u << pass);
  if (c.passIndex_[pass] < 0) return;
  passes_[pass].list[static_cast<std::size_t>(c.passIndex_[pass])] = nullptr;
  ++passes_[pass].holes;
  c.passIndex_[pass] = -1;
}

// Components that haven't had OnFirstFrame are passed over, so RunFirstFrames has to come earlier.
// The list is indexed afresh each time because callbacks can grow it. Only the outermost pass
// compacts.
void Scene::RunPass(Pass pass, void (*call)(Component&)) {
  ++dispatching_;
  std::vector<Component*>& list = passes_[pass].list;
  // Components enabled during the pass join it at the next one, as with every pass.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = list[i]; c && c->started_) call(*c);
  if (--dispatching_ == 0) CompactLive();
}

// The swap leaves pendingStart_ empty, so components enabled by an OnFirstFrame wait for the next
// call. One disabled before its turn only loses startQueued_, and its next Enable queues it again.
void Scene::RunFirstFrames() {
  if (pendingStart_.empty()) return;
  startBatch_.clear();
  startBatch_.swap(pendingStart_);
  for (ObjectHandle h : startBatch_) {
    auto* c = static_cast<Component*>(Object::Resolve(h));
    if (!c) continue;
    c->startQueued_ = false;
    if (c->live_ && !c->started_) {
      c->started_ = true;
      c->OnFirstFrame();
    }
  }
}

void Scene::RunPhysicsStep() { RunPass(kPhysicsPass, &ComponentCalls::PhysicsStep); }
void Scene::RunFrame() { RunPass(kFramePass, &ComponentCalls::Frame); }
void Scene::RunLateFrame() { RunPass(kLateFramePass, &ComponentCalls::LateFrame); }

void Scene::RunQuitting() {
  ForEachLive([](Component& c) { c.OnQuitting(); });
}

void Scene::RunFocusChanged(bool focused) {
  ForEachLive([focused](Component& c) { c.OnFocusChanged(focused); });
}

bool Scene::Findable(const Component& c) { return !c.destroyQueued_ && !c.gameObject().PendingDestroy(); }

void Scene::Destroy(Object& object) {
  // Marked now so that lookups stop finding it; the destruction itself waits for the frame end.
  ++componentsVersion_;
  // A Transform is left unmarked because DestroyNow refuses to destroy it.
  if (auto* go = dynamic_cast<GameObject*>(&object))
    go->destroyQueued_ = true;
  else if (auto* c = dynamic_cast<Component*>(&object); c && !dynamic_cast<Transform*>(c))
    c->destroyQueued_ = true;
  pendingDestroy_.push_back(object.Handle());
}

// Repeats until nothing is queued, so Destroy calls made by destruction callbacks are carried out
// in the same flush. An object queued twice, or already freed with its parent, no longer resolves
// and is skipped.
void Scene::FlushDestroys() {
  while (!pendingDestroy_.empty()) {
    destroyBatch_.clear();
    destroyBatch_.swap(pendingDestroy_);
    for (ObjectHandle h : destroyBatch_)
      if (Object* o = Object::Resolve(h)) DestroyImmediate(*o);
  }
}

void Scene::DestroyImmediate(Object& object) {
  if (destroyDepth_ > 0) {
    // A destruction callback asked for another one: finish the current one first, so no
    // walk ever sees a half-freed subtree.
    deferredDestroy_.push_back(object.Handle());
    // For a caller inside a destruction callback, the object is still alive when this returns.
    return;
  }
  ++destroyDepth_;
  DestroyNow(object);
  --destroyDepth_;
  while (!deferredDestroy_.empty()) {
    ObjectHandle h = deferredDestroy_.back();
    deferredDestroy_.pop_back();
    if (Object* o = Object::Resolve(h)) DestroyImmediate(*o);
  }
}

void Scene::DestroyNow(Object& object) {
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    DestroyObjectNow(*go);
  } else if (auto* c = dynamic_cast<Component*>(&object)) {
    // Tested before the general component case because GameObject::transform() dereferences its
    // pointer unchecked, so an object can't do without its Transform.
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("A Transform cannot be destroyed; destroy its GameObject instead", c);
      return;
    }
    DestroyComponentNow(*c);
  } else {
    Log::Error("Only scene objects and components can be destroyed by a scene", &object);
  }
}

// Works in phases over the whole subtree: mark, disable, OnDestroyed, free. For a root R with
// child K, both are disabled, then R and K get OnDestroyed, then K is freed before R. The work
// lists are members reused between calls, which relies on DestroyImmediate running one destruction
// at a time.
void Scene::DestroyObjectNow(GameObject& root) {
  if (root.destroying_) return;
  // Collect the subtree and mark it, so that callbacks cannot revive or re-destroy it.
  std::vector<GameObject*>& subtree = destroySubtree_;
  std::vector<Transform*>& stack = destroyStack_;
  std::vector<ObjectHandle>& comps = destroyComponents_;
  subtree.clear();
  stack.clear();
  comps.clear();
  stack.push_back(root.transform_);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject& go = t->gameObject();
    go.destroying_ = true;
    subtree.push_back(&go);
    // Pushed in reverse so that the first child is popped first, giving parents before children
    // and siblings in order.
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  for (GameObject* go : subtree) {
    go->activeInHierarchy_ = false;
    for (const auto& c : go->components_)
      if (c->hasLifecycle_) comps.push_back(c->Handle());
  }
  for (ObjectHandle h : comps)
    if (auto* c = static_cast<Component*>(Object::Resolve(h)); c && c->live_) Disable(*c);
  for (ObjectHandle h : comps) {
    auto* c = static_cast<Component*>(Object::Resolve(h));
    if (!c || c->destroying_) continue;
    c->destroying_ = true;
    if (c->created_) c->OnDestroyed();
  }
  // Unlink and free, children before parents; the subtree's pointers are never used again.
  root.transform_->DetachFromParent();
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* go = *it;
    // Read anew for each object, since freeing an earlier one may have moved this one.
    std::size_t index = go->sceneIndex_;
    assert(objects_[index].get() == go);
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    // Fills the gap with the last object: removing index 1 of 5 moves the object at 4 to 1. When
    // the removed object is itself last, its slot is already null and must not be dereferenced.
    if (index + 1 != objects_.size()) {
      objects_[index] = std::move(objects_.back());
      objects_[index]->sceneIndex_ = index;
    }
    objects_.pop_back();
    --objectCount_;
    owned.reset();
  }
}

// Disable must come first, as it clears the raw pointers to the component in live_ and the pass
// lists. The erase frees c, so owner is fetched beforehand and c isn't used afterwards.
void Scene::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  if (c.live_) Disable(c);
  c.destroying_ = true;
  if (c.created_) c.OnDestroyed();
  GameObject& owner = *c.gameObject_;
  auto& comps = owner.components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != comps.end()) comps.erase(it);
  owner.transform_->BumpSubtreeVersion();
}

// The leftover handles are dropped because the objects they referred to went with their roots.
void Scene::Clear() {
  while (!roots_.empty()) DestroyImmediate(roots_.back()->gameObject());
  pendingDestroy_.clear();
  pendingStart_.clear();
}

}  // namespace engine
