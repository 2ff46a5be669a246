// The camera rig's follower: every physics step the rig moves and turns after the runner with
// critically damped smoothing. The camera sits under the rig with the scene's offset.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/render/OcclusionFade.h"

class Player;
namespace engine {
class Camera;
class Animator;
}  // namespace engine

class CamController : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;
  float smoothTime = 0.2f;
  float smoothTimeRot = 0.5f;
  engine::Ref<engine::Animator> anim;
  /// The camera's occlusion fade, pointed at the runner it follows so nothing hides it.
  engine::Ref<engine::OcclusionFade> occlusionFade;
  engine::Ref<Player> player;
  engine::Ref<engine::Transform> followTarget;
  engine::Vec3 posVelocity{0, 0, 0};
  engine::Quat rotVelocity{0, 0, 0, 0};
  float initSpeed = 0;

  template <class V>
  void Fields(V& v) {
    v("cam", cam);
    v("smoothTime", smoothTime);
    v("smoothTimeRot", smoothTimeRot);
    v("anim", anim);
    v("occlusionFade", occlusionFade);
  }

  /// Follows target from now on and snaps the rig onto it; smoothing velocities carry over.
  void Setup(Player& target, float speed);

 protected:
  void OnPhysicsStep() override;
};
