// The hit test: per root canvas, a walk of its tree that places each rectangle inside its
// parent's as it goes down, then the canvases' hits stacked by sort and hierarchy order.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct CanvasHits {
  Canvas* canvas;
  std::vector<int> hierarchyPath;  // index among the scene's roots, then sibling indices
  std::size_t first;               // its hits in the output, in drawing order
  std::size_t count;
};

void Collect(const Transform& t, const Rect& parentRect, bool canvasRoot, Vec2 point, Canvas& canvas, int& depth,
             std::vector<RaycastResult>& out) {
  const GameObject& go = t.gameObject();
  if (!go.activeSelf()) return;
  if (!canvasRoot)
    if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->enabled()) return;
  Rect rect = parentRect;
  const RectTransform* rectTransform = go.GetComponent<RectTransform>();
  if (canvasRoot)
    rect = RectTransform::FullScreen();
  else if (rectTransform)
    rect = rectTransform->RectIn(parentRect);
  if (rectTransform && rect.Contains(point)) {
    for (const auto& c : go.components()) {
      auto* graphic = FastCast<Graphic>(c.get());
      if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->raycastTarget) continue;
      if (!graphic->Raycast(point)) continue;
      out.push_back({graphic, &graphic->gameObject(), &canvas, canvas.sortingOrder, depth});
    }
  }
  ++depth;
  for (const Transform* child : t.children()) Collect(*child, rect, false, point, canvas, depth, out);
}

std::vector<int> HierarchyPath(const Scene& scene, const Transform& t) {
  std::vector<int> path;
  const Transform* node = &t;
  for (; node->parent(); node = node->parent()) path.push_back(node->GetSiblingIndex());
  const auto& roots = scene.RootTransforms();
  path.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), node) - roots.begin()));
  std::reverse(path.begin(), path.end());
  return path;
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
    if (&canvas->gameObject().scene() != &scene || !canvas->IsRootCanvas()) continue;
    const std::size_t first = drawn.size();
    int depth = 0;
    Collect(canvas->transform(), RectTransform::FullScreen(), true, screenPoint, *canvas, depth, drawn);
    if (drawn.size() == first) continue;
    canvases.push_back({canvas, HierarchyPath(scene, canvas->transform()), first, drawn.size() - first});
  }
  std::sort(canvases.begin(), canvases.end(), [](const CanvasHits& a, const CanvasHits& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder > b.canvas->sortingOrder;
    return a.hierarchyPath > b.hierarchyPath;
  });
  for (const CanvasHits& c : canvases)
    for (std::size_t i = c.count; i-- > 0;) out.push_back(drawn[c.first + i]);
}

GameObject* EventSystem::PointerDown(std::int64_t, Vec2) { return nullptr; }
void EventSystem::PointerMove(std::int64_t, Vec2) {}
void EventSystem::PointerUp(std::int64_t, Vec2) {}
void EventSystem::PointerCancel(std::int64_t) {}
void EventSystem::Reset() {}
bool EventSystem::Tap(GameObject&) { return false; }

}  // namespace engine
