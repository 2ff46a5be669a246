// DisableOnStart: hides its object when the scene starts, so content can keep an object
// visible while it is edited and have it off in play until something shows it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace TAMRIK::PellorToolkit {

class DisableOnStart : public engine::Component {
 protected:
  void OnFirstFrame() override { gameObject().SetActive(false); }
};

}  // namespace TAMRIK::PellorToolkit
