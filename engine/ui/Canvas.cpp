// Canvases and the list of enabled ones that the event system's hit test and the interface
// drawing start from (walking the whole scene every frame to find them would cost as much as
// the level is large).
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

bool Canvas::IsRootCanvas() const {
  const Transform* parent = transform().parent();
  return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

float Canvas::scaleFactor() const { return RectTransform::ScaleOf(transform()); }

const std::vector<Canvas*>& Canvas::EnabledCanvases() { return Enabled(); }

void Canvas::OnEnabled() { Enabled().push_back(this); }

void Canvas::OnDisabled() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
