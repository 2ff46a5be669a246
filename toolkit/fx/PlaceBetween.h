// PlaceBetween: puts its object half-way between two others on demand (a link or beam
// effect between two points).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace TAMRIK::PellorToolkit {

class PlaceBetween : public engine::Component {
 public:
  engine::Ref<engine::Transform> obj1;
  engine::Ref<engine::Transform> obj2;

  template <class V>
  void Fields(V& v) {
    v("obj1", obj1);
    v("obj2", obj2);
  }

  /// The mean of both ends' world positions; nothing while either end is missing.
  void Place() {
    engine::Transform* a = obj1.Get();
    engine::Transform* b = obj2.Get();
    if (a && b) transform().SetPosition((a->position() + b->position()) * 0.5f);
  }
};

}  // namespace TAMRIK::PellorToolkit
