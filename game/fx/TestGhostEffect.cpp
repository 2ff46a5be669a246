// The stepped ghost trail: ratio-gated snapshots on a frame timer and the material-tint fade.
#include "game/fx/TestGhostEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/core/obstacles/TimeRatio.h"

namespace {

// Leaves a trail of mesh copies behind a moving object and fades them by age. The first frame
// chooses the mesh, builds the pool and subscribes to ratio reports, which set the flag that gates
// OnFrame's countdown. While the flag is down the countdown stands still and resumes where it
// stopped, but OnLateFrame goes on retiring and tinting the ghosts already out.
engine::Gradient DefaultFade() {
  engine::Gradient g;
  g.SetKeys({{engine::Color::White(), 0}, {engine::Color::White(), 1}}, {{1, 0}, {0, 1}});
  return g;
}

}  // namespace

TestGhostEffect::TestGhostEffect() : colorOverTimeline(DefaultFade()) {}

void TestGhostEffect::OnFirstFrame() {
  _timerStep = timeStep;
  if (maxGhostsCount < 1) engine::Log::Warning("TestGhostEffect: maxGhostsCount below 1; using 1 ghost", this);
  GhostPool::Setup setup;
  setup.mesh = mesh.Get();
  if (!setup.mesh && toCopy) {
    if (const auto* filter = toCopy->GetComponent<engine::MeshFilter>()) setup.mesh = filter->sharedMesh();
    // A skinned body: every ghost is the body's pose at its snapshot.
    if (const auto* skinned = toCopy->GetComponent<engine::SkinnedMeshRenderer>(); skinned && !setup.mesh) {
      setup.mesh = skinned->sharedMesh();
      setup.pose = skinned;
    }
  }
  if (!setup.mesh) engine::Log::Warning("TestGhostEffect: no mesh to show; the ghosts draw nothing", this);
  setup.material = usedMat.Get();
  setup.toCopy = toCopy.Get();
  setup.count = maxGhostsCount;
  setup.rotateLikeModelParent = true;
  ghosts_.Build(gameObject(), setup);
  // Snapping starts with the first ratio report, not here.
  TimeRatio::RatioChanged.Subscribe(*this, [this](bool normal) { _snapping = normal; });
}

void TestGhostEffect::OnFrame() {
  if (!_snapping) return;
  _timerStep -= engine::Time::DeltaTime();
  // With timeStep 0.02 and frames of 0.016 s the timer goes 0.02, 0.004, -0.012, so a ghost is
  // taken on every second frame. One long frame still gives one ghost.
  if (_timerStep <= 0) {
    SnapLegacyGhost(engine::Time::time());
    _timerStep = timeStep;  // the overshoot is dropped: snapshots stay on frame boundaries
  }
}

void TestGhostEffect::SnapLegacyGhost(float currentTime) {
  ghosts_.Snap(transform(), currentTime, GhostPool::LifeFor(lifeTime));
}

void TestGhostEffect::OnLateFrame() { FadingGhosts(); }

void TestGhostEffect::FadingGhosts() {
  if (ghosts_.ghosts().empty()) return;
  const float now = engine::Time::time();
  const float life = GhostPool::LifeFor(lifeTime);
  // Retiring comes first, with the same now and life as the tint below, so no colour is worked out
  // for a ghost already past its life.
  ghosts_.RetireOlderThan(now, life);
  for (const GhostInfo& ghost : ghosts_.ghosts()) {
    const float t = GhostPool::NormalisedAge(ghost, now, life);
    const engine::Color tint = engine::Color32::FromColor(colorOverTimeline.Evaluate(t)).ToColor();
    for (const auto& material : ghost.listMat)
      if (engine::Material* m = material.Get()) m->color = tint;
  }
}

void TestGhostEffect::OnDestroyed() {
  // With the flag down, OnFrame returns before it could snap into the destroyed pool.
  _snapping = false;
  ghosts_.Destroy();
}
