// Canvases and the list of enabled ones that the event system's hit test starts from (walking
// the whole scene every frame to find them would cost as much as the level is large).
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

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

const std::vector<Canvas*>& Canvas::EnabledCanvases() { return Enabled(); }

void Canvas::OnEnabled() { Enabled().push_back(this); }

void Canvas::OnDisabled() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
