// The interface's frame: touches into the event system, keys into the focused text field,
// and every canvas laid out into the draw list, lowest sort order first, children after their
// parent. The list's memory is reused, so a steady interface draws without allocating.
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TextInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Hierarchy order without building paths: compare the two objects' ancestor chains from the
// root down (fixed-size buffers, so sorting the canvases does not allocate).
constexpr int kMaxDepth = 64;
int Chain(const Transform* t, const Transform* (&out)[kMaxDepth]) {
  int n = 0;
  for (; t && n < kMaxDepth; t = t->parent()) out[n++] = t;
  std::reverse(out, out + n);
  return n;
}
int RootIndex(const Scene& scene, const Transform* root) {
  const auto& roots = scene.RootTransforms();
  return static_cast<int>(std::find(roots.begin(), roots.end(), root) - roots.begin());
}
bool HierarchyBefore(const Scene& scene, const Transform* a, const Transform* b) {
  const Transform* ca[kMaxDepth];
  const Transform* cb[kMaxDepth];
  const int na = Chain(a, ca), nb = Chain(b, cb);
  if (ca[0] != cb[0]) return RootIndex(scene, ca[0]) < RootIndex(scene, cb[0]);
  for (int i = 1; i < std::min(na, nb); ++i)
    if (ca[i] != cb[i]) return ca[i]->GetSiblingIndex() < cb[i]->GetSiblingIndex();
  return na < nb;
}

void Draw(const Transform& t, const Rect& parentRect, bool canvasRoot, float scale, float alpha, UiDrawList& out) {
  const GameObject& go = t.gameObject();
  if (!go.activeSelf()) return;
  if (!canvasRoot)
    if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->enabled()) return;
  for (const auto& c : go.components())
    if (const auto* g = FastCast<CanvasGroup>(c.get()); g && g->enabled()) alpha *= g->alpha;
  if (alpha <= 0) return;
  const RectTransform* rectTransform = go.GetComponent<RectTransform>();
  const Rect rect = rectTransform ? rectTransform->LaidOut(parentRect, scale, canvasRoot) : parentRect;
  if (rectTransform) {
    const UiDrawContext context{rect, scale, alpha};
    for (const auto& c : go.components()) {
      auto* graphic = FastCast<Graphic>(c.get());
      if (graphic && graphic->IsActiveAndEnabled()) graphic->Populate(out, context);
    }
  }
  for (const Transform* child : t.children()) Draw(*child, rect, false, scale, alpha, out);
}

std::vector<Canvas*>& Order() {
  static std::vector<Canvas*> order;
  return order;
}

// Keys that edit a text field, with the keyboard's text, go to the focused one.
void FeedTextInput() {
  auto* field = dynamic_cast<InputField*>(Selectable::current());
  for (const TextInputEvent& e : TextInput::Events()) {
    if (!field) continue;
    if (!e.text.empty()) {
      field->InsertText(e.text);
      continue;
    }
    using K = InputField::Key;
    switch (e.key) {
      case TextInputKey::Left:
        field->PressKey(K::Left, e.shift);
        break;
      case TextInputKey::Right:
        field->PressKey(K::Right, e.shift);
        break;
      case TextInputKey::Home:
        field->PressKey(K::Home, e.shift);
        break;
      case TextInputKey::End:
        field->PressKey(K::End, e.shift);
        break;
      case TextInputKey::Backspace:
        field->PressKey(K::Backspace, e.shift);
        break;
      case TextInputKey::Delete:
        field->PressKey(K::Delete, e.shift);
        break;
      case TextInputKey::Return:
        field->PressKey(K::Return, e.shift);
        break;
      case TextInputKey::None:
        break;
    }
  }
  TextInput::ClearEvents();
}

}  // namespace

void UiSystem::OnInput() {
  // The input system, added before this one, has applied the frame's events already.
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    switch (touch.phase) {
      case TouchPhase::Began:
        EventSystem::PointerDown(touch.fingerId, touch.position);
        break;
      case TouchPhase::Moved:
        EventSystem::PointerMove(touch.fingerId, touch.position);
        break;
      case TouchPhase::Ended:
        EventSystem::PointerUp(touch.fingerId, touch.position);
        break;
      case TouchPhase::Canceled:
        EventSystem::PointerCancel(touch.fingerId);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  FeedTextInput();
}

void UiSystem::OnRender(Scene& scene) {
  UiDrawList* list = &own_;
  if (Engine::HasCurrent())
    if (auto* render = Engine::Current().GetSystem<RenderSystem>()) list = &render->overlay();
  BuildDrawList(scene, *list);
  last_ = list;
}

void UiSystem::BuildDrawList(Scene& scene, UiDrawList& out) {
  out.Clear();
  out.width = Screen::width();
  out.height = Screen::height();
  std::vector<Canvas*>& order = Order();
  order.clear();
  for (Canvas* c : Canvas::EnabledCanvases())
    if (&c->gameObject().scene() == &scene && c->IsRootCanvas()) order.push_back(c);
  // Insertion sort: a handful of canvases, and no allocation (std::stable_sort may allocate).
  for (std::size_t i = 1; i < order.size(); ++i) {
    Canvas* c = order[i];
    std::size_t j = i;
    auto before = [&](const Canvas* a, const Canvas* b) {
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      return HierarchyBefore(scene, &a->transform(), &b->transform());
    };
    while (j > 0 && before(c, order[j - 1])) {
      order[j] = order[j - 1];
      --j;
    }
    order[j] = c;
  }
  for (Canvas* c : order)
    Draw(c->transform(), RectTransform::RootArea(c->gameObject()), true, c->scaleFactor(), 1, out);
}

}  // namespace engine
