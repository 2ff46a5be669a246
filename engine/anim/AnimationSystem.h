// AnimationSystem: the frame loop's animation pass, which steps every live animator of the
// scene after the frame's routines, with scaled or unscaled frame time as each one asks.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class AnimationSystem final : public EngineSystem {
 public:
  void OnAnimate(Scene& scene) override;

 private:
  // Handles, so an animator destroyed or disabled by another's state event is skipped.
  std::vector<ObjectHandle> batch_;
};

}  // namespace engine
