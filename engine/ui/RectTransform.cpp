// Placement of user-interface rectangles in screen pixels, each inside the rectangle of its
// nearest ancestor that has one, with the root canvas's scale turning layout units into
// pixels.
#include "engine/ui/RectTransform.h"

#include <algorithm>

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

// No rectangle is recomputed here: LaidOut compares the flag with the one its kept layout was made
// under, so an element picks up the change the next time it is laid out.
void RectTransform::SetMirrored(bool mirrored) { Mirrored() = mirrored; }
bool RectTransform::mirrored() { return Mirrored(); }

Rect RectTransform::RectIn(const Rect& parent, float scale) const {
  const float anchorX0 = parent.x + parent.width * anchorMin.x;
  const float anchorY0 = parent.y + parent.height * anchorMin.y;
  const float anchorW = parent.width * (anchorMax.x - anchorMin.x);
  const float anchorH = parent.height * (anchorMax.y - anchorMin.y);
  const float width = anchorW + sizeDelta.x * scale;
  const float height = anchorH + sizeDelta.y * scale;
  // Anchors are fractions of a parent already in pixels, so only the position and sizeDelta are
  // scaled. In a parent 1000 wide at x 0, with anchors and pivot at 0.5, sizeDelta 100,
  // anchoredPosition 10 and scale 2, the pivot lands at 500 + 20 = 520; the width is 200, so the
  // left edge is 420.
  const float pivotX = anchorX0 + anchorW * pivot.x + anchoredPosition.x * scale;
  const float pivotY = anchorY0 + anchorH * pivot.y + anchoredPosition.y * scale;
  Rect r{pivotX - pivot.x * width, pivotY - pivot.y * height, width, height};
  // Swaps the gaps to the parent's left and right edges and keeps the width: the 420 above becomes
  // 1000 - 420 - 200 = 380.
  if (Mirrored()) r.x = 2 * parent.x + parent.width - r.x - r.width;
  return r;
}

const Rect& RectTransform::LaidOut(const Rect& parentRect, float scale, bool rootCanvas) const {
  // fullScreen is not compared below because it acts only through this choice of parent; a root
  // canvas ignores it.
  const Rect parent = fullScreen && !rootCanvas ? FullScreen() : parentRect;
  Layout& l = layout_;
  if (l.valid && l.rootCanvas == rootCanvas && l.mirrored == Mirrored() && l.scale == scale && l.parent == parent &&
      l.anchorMin == anchorMin && l.anchorMax == anchorMax && l.anchoredPosition == anchoredPosition &&
      l.sizeDelta == sizeDelta && l.pivot == pivot)
    return l.rect;
  // The values follow the member order of Layout in the header. A new input needs a place both
  // here and in the comparison above, or a stale rectangle is returned.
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
    return LaidOut(RootArea(gameObject()), ScaleOf(transform()), true);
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
    // Tested before the RectTransform, so a root canvas object without one still gives its
    // children the root area.
    if (const Canvas* canvas = go.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return RootArea(go);
    // Recurses up the chain through GetScreenRect, so the ancestors' rectangles are brought up to
    // date first.
    if (const RectTransform* rect = go.GetComponent<RectTransform>()) return rect->GetScreenRect();
  }
  return FullScreen();
}

float RectTransform::ScaleOf(const Transform& transform) {
  const Canvas* root = nullptr;
  // There is no early exit: the topmost canvas wins, and a nested one does not change the scale.
  for (const Transform* t = &transform; t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  if (!root) return 1;
  const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1;
  const Rect area = RootArea(root->gameObject());
  return scaler->ScaleFactor(area.width, area.height);
}

Rect RectTransform::FullScreen() {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect RectTransform::RootArea(const GameObject& rootCanvas) {
  const CanvasScaler* scaler = rootCanvas.GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled() || !scaler->fitSafeArea) return FullScreen();
  const Screen::Insets in = Screen::safeAreaInsets();
  const Rect full = FullScreen();
  // Insets wider than the screen leave a one-pixel area rather than a negative one.
  const float width = std::max(1.0f, full.width - static_cast<float>(in.left + in.right));
  const float height = std::max(1.0f, full.height - static_cast<float>(in.top + in.bottom));
  // The bottom inset moves the origin, while the top inset only shortens the height.
  return {static_cast<float>(in.left), static_cast<float>(in.bottom), width, height};  // y runs up
}

}  // namespace engine
