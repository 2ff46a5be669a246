// Input blocking by the user interface, on top of the event system's hit test: any hit that
// is a button or carries the blocking marker keeps the touch from the game.
#include "toolkit/ui/UIUtils.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "toolkit/ui/UIInputBlocker.h"

namespace TAMRIK::PellorToolkit {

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
