// Placing elements over world points, and input blocking on top of the event system's hit
// test: any hit that is a button or carries the blocking marker keeps the touch from the game.
#include "toolkit/ui/UIUtils.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/ui/UIInputBlocker.h"

namespace TAMRIK::PellorToolkit {

void UIUtils::AlignToWorldPosition(engine::Vec3 targetWorldPosition, engine::RectTransform* uiObjectToAlign) {
  if (!uiObjectToAlign) return;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vec3 v = camera->WorldToViewportPoint(targetWorldPosition);
  if (v.z <= 0) return;
  // The viewport point in screen pixels: the view covers the whole screen, whatever part of it
  // the canvas keeps clear of a notch.
  const engine::Transform& element = uiObjectToAlign->transform();
  const engine::Rect canvasRect = engine::RectTransform::FullScreen();
  const engine::Vec2 target{canvasRect.x + v.x * canvasRect.width, canvasRect.y + v.y * canvasRect.height};
  // anchoredPosition counts, in layout units, from the anchors' reference point in the parent.
  const engine::Rect parent = engine::RectTransform::ParentRectOf(element);
  const engine::Vec2 anchor{
      uiObjectToAlign->anchorMin.x +
          (uiObjectToAlign->anchorMax.x - uiObjectToAlign->anchorMin.x) * uiObjectToAlign->pivot.x,
      uiObjectToAlign->anchorMin.y +
          (uiObjectToAlign->anchorMax.y - uiObjectToAlign->anchorMin.y) * uiObjectToAlign->pivot.y};
  const engine::Vec2 reference{parent.x + anchor.x * parent.width, parent.y + anchor.y * parent.height};
  const float scale = engine::RectTransform::ScaleOf(element);
  if (!(scale > 0)) return;
  uiObjectToAlign->anchoredPosition = {(target.x - reference.x) / scale, (target.y - reference.y) / scale};
}

void UIUtils::AlignToWorldObject(const engine::Transform& worldObject, engine::RectTransform* uiObjectToAlign) {
  AlignToWorldPosition(worldObject.position(), uiObjectToAlign);
}

bool UIUtils::IsInputBlocked(engine::Vec2 inputPos) {
  // Reused between calls: the touch input asks every time a finger goes down.
  static std::vector<engine::RaycastResult> hits;
  engine::EventSystem::RaycastAll(inputPos, hits);
  for (const engine::RaycastResult& hit : hits)
    if (hit.gameObject->GetComponent<engine::Button>() || hit.gameObject->GetComponent<UIInputBlocker>()) return true;
  return false;
}

bool UIUtils::IsInputBlocked(engine::Vec3 inputPos) { return IsInputBlocked(engine::Vec2{inputPos.x, inputPos.y}); }

}  // namespace TAMRIK::PellorToolkit
