// Graphic: the base of hit-testable user-interface elements; by default every point of its
// rectangle takes a hit and nothing is drawn.
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

bool Graphic::Raycast(Vec2 /*screenPoint*/) const { return true; }

void Graphic::Populate(UiDrawList& /*out*/, const UiDrawContext& /*context*/) {}

std::uint32_t Graphic::Pack(Color c) {
  auto byte = [](float f) { return static_cast<std::uint32_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

std::uint32_t Graphic::PackedColor(float groupAlpha) const {
  return Pack({color.r * transitionTint.r, color.g * transitionTint.g, color.b * transitionTint.b,
               color.a * transitionTint.a * groupAlpha});
}

}  // namespace engine
