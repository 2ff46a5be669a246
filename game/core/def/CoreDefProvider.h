// Hands the game definition to every CoreBehaviour on its scene object or below it; one sits
// at the top of the game scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/def/CoreDef.h"

class CoreDefProvider : public engine::Component {
 public:
  engine::Ref<CoreDef> coreDef;

  template <class V>
  void Fields(V& v) {
    v("coreDef", coreDef);
  }
};
