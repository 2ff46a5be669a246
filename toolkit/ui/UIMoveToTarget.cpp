// The flight of an interface element to its target.
#include "toolkit/ui/UIMoveToTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/pooling/PoolsManager.h"

namespace TAMRIK::PellorToolkit::UI {

void UIMoveToTarget::OnFirstFrame() {
  if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
}

void UIMoveToTarget::OnEnabled() {
  if (autoStart) StartMove();
}

// Routines stop with the component: a disabled element has no flight running.
void UIMoveToTarget::OnDisabled() { moving_ = false; }

void UIMoveToTarget::StartMove() {
  if (moving_) return;
  moving_ = true;
  StartRoutine(Move());
}

engine::Routine UIMoveToTarget::Move() {
  // The creation steps of a new element run before the flight reads its position.
  co_await engine::EndOfFrame{};
  if (initialDelay > 0) co_await engine::WaitForSeconds{initialDelay};
  if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
  engine::RectTransform* rect = rectTransform.Get();
  if (rect) {
    float remaining = animDuration;
    const engine::Vec2 initialPos = rect->anchoredPosition;
    engine::Vec2 delta{0, 0};
    // The target's place in its own parent, in the element's anchored space: the content
    // gives both the same anchors and parents of the same placement.
    if (engine::RectTransform* t = target.Get()) delta = t->anchoredPosition - initialPos;
    while (remaining > 0) {
      remaining -= engine::Time::DeltaTime();
      const float t = animDuration > 0 ? 1.0f - remaining / animDuration : 1.0f;
      rect->anchoredPosition = {initialPos.x + xCurve.Evaluate(t) * delta.x,
                                initialPos.y + yCurve.Evaluate(t) * delta.y};
      co_await engine::EndOfFrame{};
    }
  }
  moving_ = false;
  onMoveDone.Invoke();
  if (destroyOnEnd) Pooling::PoolsManager::ReleaseObject(gameObject());
}

}  // namespace TAMRIK::PellorToolkit::UI
