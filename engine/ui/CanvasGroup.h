// CanvasGroup: fades and switches off the touches of a whole subtree of the interface. Groups
// multiply down the tree: a child group can only lower what its ancestors allow.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Transform;

class CanvasGroup : public Component {
 public:
  /// Multiplies the alpha of every graphic below.
  float alpha = 1;
  /// False: elements below take hits (they still block) but do not react to them.
  bool interactable = true;
  /// False: elements below are invisible to the hit test, touches pass through them.
  bool blocksRaycasts = true;

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
  }

  /// The combined effect of the enabled groups on transform and its ancestors (up to and
  /// including the root canvas's object).
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect EffectOn(const Transform& transform);
};

}  // namespace engine
