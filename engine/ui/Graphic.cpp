// Graphic: the base of hit-testable user-interface elements; by default every point of its
// rectangle takes a hit.
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

bool Graphic::Raycast(Vec2 /*screenPoint*/) const { return true; }

}  // namespace engine
