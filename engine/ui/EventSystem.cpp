// The hit test: per root canvas, a walk of its tree that places each rectangle inside its
// parent's as it goes down, then the canvases' hits stacked by sort and hierarchy order. And
// the pointer routing: a press goes to the handler nearest the topmost hit, a click needs the
// release to lead to the same handler.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Answers which elements lie under a screen point and turns pointer events into handler calls on
// them. RaycastAll runs Collect over each root canvas of the scene, sorts the canvases and writes
// their hits topmost first; TopmostAt keeps the front one for the pointer methods. PointerDown
// stores a Press under its pointer id in the current EngineContext, and PointerUp or PointerCancel
// ends it through Release, so a release without a stored press does nothing. Tap checks Tappable,
// then plays a PointerDown and PointerUp pair along the same path.
struct CanvasHits {
  Canvas* canvas;
  std::vector<int> hierarchyPath;  // index among the scene's roots, then sibling indices
  std::size_t first;               // its hits in the output, in drawing order
  std::size_t count;
};

// Whether a canvas group on go stops hits for its subtree.
bool GroupBlocksNothing(const GameObject& go) {
  for (const auto& c : go.components())
    if (const auto* g = FastCast<CanvasGroup>(c.get()); g && g->enabled() && !g->blocksRaycasts) return true;
  return false;
}

// Visits the tree in pre-order, so a parent's hits are appended before its children's and out
// stays in drawing order. Children are visited even when the point misses this rectangle, since a
// child may reach outside its parent.
void Collect(const Transform& t, const Rect& parentRect, bool canvasRoot, float scale, Vec2 point, Canvas& canvas,
             int& depth, std::vector<RaycastResult>& out) {
  const GameObject& go = t.gameObject();
  if (!go.activeSelf()) return;
  // A disabled nested canvas hides its whole subtree. The starting canvas is exempt because it
  // came from EnabledCanvases.
  if (!canvasRoot)
    if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->enabled()) return;
  // A group that lets touches through does so for everything below it.
  if (GroupBlocksNothing(go)) return;
  const RectTransform* rectTransform = go.GetComponent<RectTransform>();
  // Without a RectTransform the object cannot be hit itself and hands its parent's rectangle on to
  // its children.
  const Rect rect = rectTransform ? rectTransform->LaidOut(parentRect, scale, canvasRoot) : parentRect;
  if (rectTransform && rect.Contains(point)) {
    for (const auto& c : go.components()) {
      auto* graphic = FastCast<Graphic>(c.get());
      if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->raycastTarget) continue;
      if (!graphic->Raycast(point)) continue;
      out.push_back({graphic, &graphic->gameObject(), &canvas, canvas.sortingOrder, depth});
    }
  }
  // Counts visited objects, hit or not, and two graphics on one object share a depth. Being a
  // reference, it runs on from one sibling's subtree into the next.
  ++depth;
  for (const Transform* child : t.children()) Collect(*child, rect, false, scale, point, canvas, depth, out);
}

// Collects sibling indices from t upwards, adds the root's position and reverses. The fourth child
// of the second root pushes 3, then 1, and yields {1, 3}.
std::vector<int> HierarchyPath(const Scene& scene, const Transform& t) {
  std::vector<int> path;
  const Transform* node = &t;
  for (; node->parent(); node = node->parent()) path.push_back(node->GetSiblingIndex());
  const auto& roots = scene.RootTransforms();
  path.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), node) - roots.begin()));
  std::reverse(path.begin(), path.end());
  return path;
}

// What a pressed pointer holds on to.
struct Press {
  std::int64_t pointerId = 0;
  // Both handlers are resolved again at release, where a null result skips the call; a refused
  // press leaves them empty.
  Ref<Object> downHandler;
  Ref<Object> clickHandler;
  GameObject* downObject = nullptr;
  Vec2 pressPosition{0, 0};
};

struct PressState {
  std::vector<Press> presses;
};
std::vector<Press>& Presses() { return EngineContext::Current().Get<PressState>().presses; }

// Reused to keep its capacity. Each TopmostAt overwrites it, so its contents must not be held
// across another hit test.
std::vector<RaycastResult>& HitScratch() {
  static std::vector<RaycastResult> hits;
  return hits;
}

// The nearest component at or above go that implements Handler, with its component.
template <class Handler>
Handler* FindHandler(GameObject* go, Component** owner) {
  // Writes *owner on success alone, so callers must start it at null. The owner, being a
  // Component, is what a Press stores and what Release compares.
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (!c->IsActiveAndEnabled()) continue;
      if (auto* h = FastCast<Handler>(c.get())) {
        *owner = c.get();
        return h;
      }
    }
  }
  return nullptr;
}

// One enabled gate that declines is enough, however far up, so a child cannot reopen what an
// ancestor has closed.
bool Refused(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (const auto* gate = FastCast<IPressGate>(c.get()); gate && c->IsActiveAndEnabled() && !gate->AcceptsPresses())
        return true;
  return false;
}

GameObject* TopmostAt(Vec2 point) {
  std::vector<RaycastResult>& hits = HitScratch();
  EventSystem::RaycastAll(point, hits);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

Press* FindPress(std::int64_t pointerId) {
  for (Press& p : Presses())
    if (p.pointerId == pointerId) return &p;
  return nullptr;
}

void Release(std::int64_t pointerId, Vec2 point, bool click) {
  auto& presses = Presses();
  auto it = std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.pointerId == pointerId; });
  if (it == presses.end()) return;
  // Copied and erased before any handler runs: a handler may start or end presses itself, which
  // would invalidate the iterator.
  const Press press = *it;
  presses.erase(it);
  PointerEventData data;
  data.pointerId = static_cast<int>(pointerId);
  data.position = point;
  data.pressPosition = press.pressPosition;
  data.pressTarget = press.downObject;
  // The hit test runs before OnPointerUp, so the click is judged by what lay under the point at
  // release, even if the up handler then covers it.
  data.currentTarget = click ? TopmostAt(point) : nullptr;
  if (Object* o = press.downHandler.Get())
    if (auto* up = FastCast<IPointerUpHandler>(static_cast<Component*>(o))) up->OnPointerUp(data);
  if (!click) return;
  Component* releaseOwner = nullptr;
  // Owners are compared, not hit objects: pressing a button's label and releasing on its icon
  // still clicks when both lead up to the same component.
  FindHandler<IPointerClickHandler>(data.currentTarget, &releaseOwner);
  Object* clickTarget = press.clickHandler.Get();
  if (clickTarget && releaseOwner == clickTarget)
    if (auto* h = FastCast<IPointerClickHandler>(static_cast<Component*>(clickTarget))) h->OnPointerClick(data);
}

}  // namespace

void EventSystem::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) {
  out.clear();
  if (const Scene* scene = Scene::Active()) RaycastAll(*scene, screenPoint, out);
}

void EventSystem::RaycastAll(const Scene& scene, Vec2 screenPoint, std::vector<RaycastResult>& out) {
  out.clear();
  std::vector<RaycastResult> drawn;
  std::vector<CanvasHits> canvases;
  for (Canvas* canvas : Canvas::EnabledCanvases()) {
    // Nested canvases are reached through their root's walk; starting from them as well would list
    // their graphics twice.
    if (&canvas->gameObject().scene() != &scene || !canvas->IsRootCanvas()) continue;
    const std::size_t first = drawn.size();
    int depth = 0;
    Collect(canvas->transform(), RectTransform::RootArea(canvas->gameObject()), true, canvas->scaleFactor(),
            screenPoint, *canvas, depth, drawn);
    if (drawn.size() == first) continue;
    canvases.push_back({canvas, HierarchyPath(scene, canvas->transform()), first, drawn.size() - first});
  }
  std::sort(canvases.begin(), canvases.end(), [](const CanvasHits& a, const CanvasHits& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder > b.canvas->sortingOrder;
    // Paths compare lexicographically, larger first: {2} goes before {1, 3} because its root comes
    // later in the scene.
    return a.hierarchyPath > b.hierarchyPath;
  });
  // Drawing order is turned round inside each canvas: with first 4 and count 3, drawn[6], drawn[5]
  // and drawn[4] are written in that order.
  for (const CanvasHits& c : canvases)
    for (std::size_t i = c.count; i-- > 0;) out.push_back(drawn[c.first + i]);
}

GameObject* EventSystem::PointerDown(std::int64_t pointerId, Vec2 screenPoint) {
  // A second down for an id still held ends the old press first, with an up but no click, which
  // keeps one Press per id.
  if (FindPress(pointerId)) Release(pointerId, screenPoint, false);
  GameObject* top = TopmostAt(screenPoint);
  if (!top) return nullptr;
  if (Refused(*top)) {
    // Kept as a press that holds nothing, so that its release clicks nothing either.
    Press refused;
    refused.pointerId = pointerId;
    refused.pressPosition = screenPoint;
    Presses().push_back(refused);
    return nullptr;
  }
  Component* downOwner = nullptr;
  Component* clickOwner = nullptr;
  IPointerDownHandler* down = FindHandler<IPointerDownHandler>(top, &downOwner);
  FindHandler<IPointerClickHandler>(top, &clickOwner);
  Press press;
  press.pointerId = pointerId;
  press.downHandler = downOwner;
  press.clickHandler = clickOwner;
  press.downObject = downOwner ? &downOwner->gameObject() : clickOwner ? &clickOwner->gameObject() : top;
  press.pressPosition = screenPoint;
  // Stored before OnPointerDown, so a handler that cancels this pointer finds the press. The
  // return value comes from the local copy, which such a call cannot disturb.
  Presses().push_back(press);
  if (down) {
    PointerEventData data;
    data.pointerId = static_cast<int>(pointerId);
    data.position = screenPoint;
    data.pressPosition = screenPoint;
    data.pressTarget = press.downObject;
    data.currentTarget = top;
    down->OnPointerDown(data);
  }
  return press.downObject;
}

void EventSystem::PointerMove(std::int64_t /*pointerId*/, Vec2 /*screenPoint*/) {}

void EventSystem::PointerUp(std::int64_t pointerId, Vec2 screenPoint) { Release(pointerId, screenPoint, true); }

void EventSystem::PointerCancel(std::int64_t pointerId) {
  const Press* p = FindPress(pointerId);
  // The position is passed by value, so it outlives the erase in Release.
  if (p) Release(pointerId, p->pressPosition, false);
}

// Presses are dropped without an up call to their handlers.
void EventSystem::Reset() { Presses().clear(); }

bool EventSystem::TakesPresses(const GameObject& gameObject) { return !Refused(gameObject); }

bool EventSystem::Tappable(const GameObject& gameObject) {
  if (!gameObject.activeInHierarchy()) return false;
  const RectTransform* rt = gameObject.GetComponent<RectTransform>();
  if (!rt) return false;
  const Vec2 centre = rt->GetScreenRect().center();
  if (!RectTransform::FullScreen().Contains(centre)) return false;
  // Shown means the tap lands on this object or something inside it, not on a cover.
  GameObject* top = TopmostAt(centre);
  // Climbs from the topmost hit, so a label inside a button counts as the button, while a hit on
  // an ancestor or a sibling does not.
  for (const Transform* t = top ? &top->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &gameObject) return true;
  return false;
}

namespace {
// A static, not part of the EngineContext like the presses, which is why Reset leaves it alone.
std::function<void(GameObject&)>& TapObserver() {
  static std::function<void(GameObject&)> observer;
  return observer;
}
}  // namespace

void EventSystem::SetTapObserver(std::function<void(GameObject&)> observer) { TapObserver() = std::move(observer); }

// True means the tap was sent, not that a handler took it: a gate can still refuse it inside
// PointerDown.
bool EventSystem::Tap(GameObject& gameObject) {
  if (!Tappable(gameObject)) return false;
  if (TapObserver()) TapObserver()(gameObject);
  // Read after the observer has run, so the tap follows the object if the observer moved it.
  const Vec2 centre = gameObject.GetComponent<RectTransform>()->GetScreenRect().center();
  // A pointer id no finger uses, so a tap never mixes with a real press.
  constexpr std::int64_t kTapPointer = -1000;
  PointerDown(kTapPointer, centre);
  PointerUp(kTapPointer, centre);
  return true;
}

}  // namespace engine
