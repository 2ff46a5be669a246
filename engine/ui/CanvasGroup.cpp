// The combined fade and touch switches of the canvas groups above an element.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::EffectOn(const Transform& transform) {
  Effect e;
  for (const Transform* t = &transform; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      const auto* group = FastCast<CanvasGroup>(c.get());
      if (!group || !group->enabled()) continue;
      e.alpha *= group->alpha;
      e.interactable = e.interactable && group->interactable;
      e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts;
    }
  }
  return e;
}

}  // namespace engine
