// Placement of user-interface rectangles in screen pixels, each inside the rectangle of its
// nearest ancestor that has one.
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect RectTransform::RectIn(const Rect& parent) const {
  const Vec2 pivotPoint = parent.center() + anchoredPosition;
  return {pivotPoint.x - pivot.x * sizeDelta.x, pivotPoint.y - pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

Rect RectTransform::GetScreenRect() const {
  if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return FullScreen();
  return RectIn(ParentRectOf(transform()));
}

Rect RectTransform::ParentRectOf(const Transform& transform) {
  for (const Transform* p = transform.parent(); p; p = p->parent()) {
    const GameObject& go = p->gameObject();
    if (const Canvas* canvas = go.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return FullScreen();
    if (const RectTransform* rect = go.GetComponent<RectTransform>()) return rect->GetScreenRect();
  }
  return FullScreen();
}

Rect RectTransform::FullScreen() {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace engine
