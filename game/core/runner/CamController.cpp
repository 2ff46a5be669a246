// Smoothed following of the runner.
#include "game/core/runner/CamController.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/render/OcclusionFade.h"
#include "game/core/runner/Player.h"
#include "toolkit/math/MathUtils.h"

// Setup stores the runner's transform as the target and puts the rig on it, and until then the
// physics step returns early. Each later step feeds the rig's own pose and the stored velocities
// back into the smoothing, so both must last between steps.
void CamController::Setup(Player& target, float speed) {
  player = &target;
  followTarget = &target.transform();
  initSpeed = speed;
  if (engine::OcclusionFade* fade = occlusionFade.Get()) fade->target = &target.transform();
  transform().SetPositionAndRotation(target.transform().position(), target.transform().rotation());
}

void CamController::OnPhysicsStep() {
  engine::Transform* target = followTarget.Get();
  if (!target) return;
  const float dt = engine::Time::DeltaTime();
  engine::Transform& rig = transform();
  // Infinity leaves the catch-up speed uncapped, so only smoothTime limits how far the rig trails.
  rig.SetPosition(engine::Vec3::SmoothDamp(rig.position(), target->position(), posVelocity, smoothTime,
                                           std::numeric_limits<float>::infinity(), dt));
  rig.SetRotation(
      TAMRIK::PellorToolkit::MathUtils::SmoothDamp(rig.rotation(), target->rotation(), rotVelocity, smoothTimeRot, dt));
}
