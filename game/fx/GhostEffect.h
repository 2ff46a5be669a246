// A ghost trail: a fading string of snapshots of a character left behind as it moves. The
// snapshots are clocked by the sub-steps of an AnimatorStepSampler on the same object, and
// every ghost fades along a gradient by repainting its mesh's vertex colours.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/math/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/fx/AnimatorStepSampler.h"
#include "game/fx/GhostPool.h"

class GhostEffect : public engine::Component {
 public:
  GhostEffect();

  /// Ghost colour over its normalised age (white, opaque to transparent, by default).
  engine::Gradient colorOverTimeline;
  /// Seconds a ghost lives.
  float lifeTime = 1;
  /// Ghosts in the pool (at least 1).
  int maxGhostsCount = 20;
  /// Seconds between snapshots: the sampler's step (above 0).
  float snapInterval = 0.02f;
  /// Ghost material; it must show vertex colours with transparency.
  engine::Ref<engine::Material> usedMat;
  /// The shape every ghost shows.
  engine::Ref<engine::Mesh> mesh;
  /// The model object whose local placement (under this object) the ghost's mesh takes.
  engine::Ref<engine::GameObject> toCopy;

  template <class V>
  void Fields(V& v) {
    v("colorOverTimeline", colorOverTimeline);
    v("lifeTime", lifeTime);
    v("maxGhostsCount", maxGhostsCount);
    v("snapInterval", snapInterval);
    v("usedMat", usedMat);
    v("mesh", mesh);
    v("toCopy", toCopy);
  }

  bool snapping() const { return _snapping; }
  /// Starts or stops taking snapshots (nothing when unchanged).
  void SetSnapping(bool value);
  void BeginSnapping();
  /// Stops new snapshots; the ghosts on display keep fading out.
  void EndSnapping();
  /// Retires ghosts older than lifeTime and repaints the others for their age.
  void FadingGhosts();
  /// Puts a ghost at this object's placement, stamped currentTime.
  void SnapLegacyGhost(float currentTime);

  engine::GameObject* LGObject() const { return ghosts_.LGObject(); }
  const std::vector<GhostInfo>& ghosts() const { return ghosts_.ghosts(); }
  const std::vector<GhostInfo>& ghostPool() const { return ghosts_.ghostPool(); }
  const GhostInfo* lastGhost() const { return ghosts_.lastGhost(); }
  AnimatorStepSampler* animSamp() const { return animSamp_.Get(); }

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  bool _snapping = false;
  GhostPool ghosts_;
  engine::Ref<AnimatorStepSampler> animSamp_;
  engine::Connection stepConnection_;
};
