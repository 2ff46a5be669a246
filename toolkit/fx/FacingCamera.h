// FacingCamera: a billboard. Every frame its object takes the main camera's world rotation,
// so a flat card always faces the view.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace TAMRIK::PellorToolkit {

class FacingCamera : public engine::Component {
 protected:
  void OnFrame() override {
    if (engine::Camera* cam = engine::Camera::main()) transform().SetRotation(cam->transform().rotation());
  }
};

}  // namespace TAMRIK::PellorToolkit
