// Placement of user-interface rectangles in screen pixels, each inside the rectangle of its
// nearest ancestor that has one, with the root canvas's scale turning layout units into
// pixels.
#include "engine/ui/RectTransform.h"

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {
namespace {
// Right-to-left layout, per engine context.
struct Layout {
  bool mirrored = false;
};
bool& Mirrored() { return EngineContext::Current().Get<Layout>().mirrored; }
}  // namespace

void RectTransform::SetMirrored(bool mirrored) { Mirrored() = mirrored; }
bool RectTransform::mirrored() { return Mirrored(); }

Rect RectTransform::RectIn(const Rect& parent, float scale) const {
  const float anchorX0 = parent.x + parent.width * anchorMin.x;
  const float anchorY0 = parent.y + parent.height * anchorMin.y;
  const float anchorW = parent.width * (anchorMax.x - anchorMin.x);
  const float anchorH = parent.height * (anchorMax.y - anchorMin.y);
  const float width = anchorW + sizeDelta.x * scale;
  const float height = anchorH + sizeDelta.y * scale;
  const float pivotX = anchorX0 + anchorW * pivot.x + anchoredPosition.x * scale;
  const float pivotY = anchorY0 + anchorH * pivot.y + anchoredPosition.y * scale;
  Rect r{pivotX - pivot.x * width, pivotY - pivot.y * height, width, height};
  if (Mirrored()) r.x = 2 * parent.x + parent.width - r.x - r.width;
  return r;
}

const Rect& RectTransform::LaidOut(const Rect& parent, float scale, bool rootCanvas) const {
  Layout& l = layout_;
  if (l.valid && l.rootCanvas == rootCanvas && l.mirrored == Mirrored() && l.scale == scale && l.parent == parent &&
      l.anchorMin == anchorMin && l.anchorMax == anchorMax && l.anchoredPosition == anchoredPosition &&
      l.sizeDelta == sizeDelta && l.pivot == pivot)
    return l.rect;
  l = {rootCanvas ? parent : RectIn(parent, scale),
       parent,
       scale,
       anchorMin,
       anchorMax,
       anchoredPosition,
       sizeDelta,
       pivot,
       rootCanvas,
       Mirrored(),
       true};
  return l.rect;
}

Rect RectTransform::GetScreenRect() const {
  if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
    return LaidOut(FullScreen(), ScaleOf(transform()), true);
  return LaidOut(ParentRectOf(transform()), ScaleOf(transform()), false);
}

Vec2 RectTransform::LayoutSize() const {
  const float scale = ScaleOf(transform());
  const Rect r = GetScreenRect();
  return {r.width / scale, r.height / scale};
}

Rect RectTransform::ParentRectOf(const Transform& transform) {
  for (const Transform* p = transform.parent(); p; p = p->parent()) {
    const GameObject& go = p->gameObject();
    if (const Canvas* canvas = go.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return FullScreen();
    if (const RectTransform* rect = go.GetComponent<RectTransform>()) return rect->GetScreenRect();
  }
  return FullScreen();
}

float RectTransform::ScaleOf(const Transform& transform) {
  const Canvas* root = nullptr;
  for (const Transform* t = &transform; t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  if (!root) return 1;
  const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1;
  return scaler->ScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

Rect RectTransform::FullScreen() {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace engine
