// The stepped ghost trail: a ghost trail clocked by a plain frame timer that snaps only while
// the obstacles run at normal speed (it follows the shared time ratio), and fades each ghost
// by tinting its own material rather than its vertex colours.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/fx/GhostPool.h"

class TestGhostEffect : public engine::Component {
 public:
  TestGhostEffect();

  /// Ghost colour over its normalised age (white, opaque to transparent, by default).
  engine::Gradient colorOverTimeline;
  /// Ghosts in the pool (at least 1).
  int maxGhostsCount = 20;
  /// Seconds a ghost lives.
  float lifeTime = 1;
  /// Seconds between snapshots; snapshots fall on frame boundaries at least this far apart.
  float timeStep = 0.02f;
  /// The model object whose local placement (under this object) the ghost's mesh takes.
  engine::Ref<engine::GameObject> toCopy;
  /// Ghost material; its main colour's alpha must show (a transparent material).
  engine::Ref<engine::Material> usedMat;
  /// The shape every ghost shows.
  engine::Ref<engine::Mesh> mesh;

  template <class V>
  void Fields(V& v) {
    v("colorOverTimeline", colorOverTimeline);
    v("maxGhostsCount", maxGhostsCount);
    v("lifeTime", lifeTime);
    v("timeStep", timeStep);
    v("toCopy", toCopy);
    v("usedMat", usedMat);
    v("mesh", mesh);
  }

  /// True while the shared ratio was last reported normal (never before the first report).
  bool snapping() const { return _snapping; }
  /// Seconds left to the next snapshot.
  float timerStep() const { return _timerStep; }
  void SnapLegacyGhost(float currentTime);
  void FadingGhosts();

  engine::GameObject* LGObject() const { return ghosts_.LGObject(); }
  const std::vector<GhostInfo>& ghosts() const { return ghosts_.ghosts(); }
  const std::vector<GhostInfo>& ghostPool() const { return ghosts_.ghostPool(); }
  const GhostInfo* lastGhost() const { return ghosts_.lastGhost(); }

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  bool _snapping = false;
  float _timerStep = 0;
  GhostPool ghosts_;
};
