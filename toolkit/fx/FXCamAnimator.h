// FXCamAnimator: the camera's end of effect shakes. It sits on the main camera and fires the
// effects' camera triggers on the camera's animation controller.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Ref.h"

namespace TAMRIK::PellorToolkit {

class FXCamAnimator : public engine::Component {
 public:
  /// The camera's animation controller, set in the scene data.
  engine::Ref<engine::Animator> animator;

  template <class V>
  void Fields(V& v) {
    v("animator", animator);
  }

  /// Sets trigger on the animator (nothing without one, nor while shakes are off).
  void Trigger(const std::string& trigger) {
    if (!ShakesFlag()) return;
    if (engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
  }

  /// Every camera's shakes on or off, for players who need a steady view; on by default.
  static void SetShakesEnabled(bool enabled) { ShakesFlag() = enabled; }
  static bool ShakesEnabled() { return ShakesFlag(); }

 private:
  struct FXCamAnimatorFlags {
    bool shakesEnabled = true;
  };
  static bool& ShakesFlag() { return engine::EngineContext::Current().Get<FXCamAnimatorFlags>().shakesEnabled; }
};

}  // namespace TAMRIK::PellorToolkit
