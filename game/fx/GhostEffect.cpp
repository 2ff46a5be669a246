// Snapshots on the sampler's sub-steps and the vertex-colour fade of the ghost trail.
#include "game/fx/GhostEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

/// White throughout, opaque at the start and transparent at the end.
engine::Gradient DefaultFade() {
  engine::Gradient g;
  g.SetKeys({{engine::Color::White(), 0}, {engine::Color::White(), 1}}, {{1, 0}, {0, 1}});
  return g;
}

/// The mesh a ghost shows: the one set, else the one toCopy shows.
const engine::Mesh* GhostMesh(const engine::Mesh* set, const engine::GameObject* toCopy) {
  if (set) return set;
  if (toCopy)
    if (const auto* filter = toCopy->GetComponent<engine::MeshFilter>()) return filter->sharedMesh();
  return nullptr;
}

}  // namespace

GhostEffect::GhostEffect() : colorOverTimeline(DefaultFade()) {}

void GhostEffect::OnFirstFrame() {
  if (maxGhostsCount < 1) engine::Log::Warning("GhostEffect: maxGhostsCount below 1; using 1 ghost", this);
  GhostPool::Setup setup;
  setup.mesh = GhostMesh(mesh.Get(), toCopy.Get());
  // A skinned body: every ghost is the body's pose at its snapshot.
  if (!setup.mesh && toCopy)
    if (const auto* skinned = toCopy->GetComponent<engine::SkinnedMeshRenderer>()) {
      setup.mesh = skinned->sharedMesh();
      setup.pose = skinned;
    }
  setup.material = usedMat.Get();
  setup.toCopy = toCopy.Get();
  setup.count = maxGhostsCount;
  if (!setup.mesh) engine::Log::Warning("GhostEffect: no mesh to show; the ghosts draw nothing", this);
  ghosts_.Build(gameObject(), setup);
  BeginSnapping();
}

void GhostEffect::SetSnapping(bool value) {
  if (value == _snapping) return;
  if (value)
    BeginSnapping();
  else
    EndSnapping();
}

void GhostEffect::BeginSnapping() {
  _snapping = true;
  if (AnimatorStepSampler* sampler = animSamp_.Get(); sampler && sampler->IsLive()) return;
  animSamp_ = AnimatorStepSampler::Get(
      &gameObject(), snapInterval, *this, [this](float t) { SnapLegacyGhost(t); }, &stepConnection_);
}

void GhostEffect::EndSnapping() {
  _snapping = false;
  if (AnimatorStepSampler* sampler = animSamp_.Get(); sampler && sampler->IsLive())
    sampler->RemoveStepListener(stepConnection_);
  animSamp_ = nullptr;
  stepConnection_ = {};
}

void GhostEffect::SnapLegacyGhost(float currentTime) {
  ghosts_.Snap(transform(), currentTime, GhostPool::LifeFor(lifeTime));
}

void GhostEffect::OnLateFrame() { FadingGhosts(); }

void GhostEffect::FadingGhosts() {
  if (ghosts_.ghosts().empty()) return;
  const float now = engine::Time::time();
  const float life = GhostPool::LifeFor(lifeTime);
  ghosts_.RetireOlderThan(now, life);
  for (const GhostInfo& ghost : ghosts_.ghosts()) {
    if (!ghost.mesh) continue;
    const float t = GhostPool::NormalisedAge(ghost, now, life);
    // One colour per vertex; the array is only rebuilt when the vertex count changed.
    ghost.mesh->SetColor(engine::Color32::FromColor(colorOverTimeline.Evaluate(t)));
  }
}

void GhostEffect::OnDestroyed() {
  if (_snapping) EndSnapping();
  _snapping = false;
  ghosts_.Destroy();
}
