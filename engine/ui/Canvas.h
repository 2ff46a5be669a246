// Canvas: the root of a user-interface tree. Root canvases cover the screen and are stacked by
// their sort order; a canvas inside another one belongs to its parent's stack.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class CanvasScaler;

class Canvas : public Component {
 public:
  /// Higher orders are drawn, and hit, above lower ones.
  int sortingOrder = 0;

  template <class V>
  void Fields(V& v) {
    v("sortingOrder", sortingOrder);
  }

  /// True when no ancestor carries a Canvas, enabled or not.
  bool IsRootCanvas() const;
  /// Screen pixels per layout unit: the scaler on this canvas's object (or, for a nested one,
  /// its root's) at the current screen size; 1 without a scaler.
  float scaleFactor() const;
  /// Every enabled canvas on an active object of a playing scene, in no particular order.
  static const std::vector<Canvas*>& EnabledCanvases();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
