// Playing pooled one-shot effects: placement at the spawner, particles, sound, camera shake.
#include "toolkit/fx/FX.h"

#include "engine/render/Camera.h"
#include "toolkit/fx/FXCamAnimator.h"
#include "toolkit/pooling/PoolsManager.h"

namespace TAMRIK::PellorToolkit {

namespace {
const int kPlayHash = engine::Animator::StringToHash("Play");
}

FX* FX::PlayInstance(engine::Transform* spawnerObj, engine::Transform* otherParent) const {
  engine::Transform* spawner = spawnerObj ? spawnerObj : defaultSpawningCont.Get();
  engine::Transform* parent = otherParent ? otherParent : spawner;
  // Taken inactive, so the instance plays only once it is complete. An identity rotation
  // rather than a zero quaternion: a zero quaternion is no rotation at all.
  FX* instance =
      Pooling::PoolsManager::InstantiatePrefab(*this, parent, engine::Vec3::Zero(), engine::Quat::Identity(), false);
  if (!instance) return nullptr;
  instance->gameObject().SetActive(true);
  instance->PlayInternal();
  if (parent && spawner) instance->transform().SetPositionAndRotation(spawner->position(), spawner->rotation());
  return instance;
}

void FX::PlayNow() { PlayInstance(nullptr, nullptr); }

FX* FX::TryPlayInstance(const FX* fx, engine::Transform* spawnerObj, engine::Transform* otherParent) {
  return fx ? fx->PlayInstance(spawnerObj, otherParent) : nullptr;
}

void FX::PlayInternal() {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(kPlayHash);
  PlayParticles();
  if (soundFx.IsSet()) SfxInstance = soundFx.Play(&transform());
  if (!cameraTrigger.empty())
    if (engine::Camera* cam = engine::Camera::main())
      if (auto* shaker = cam->GetComponent<FXCamAnimator>()) shaker->Trigger(cameraTrigger);
}

void FX::PlayParticles() {
  if (engine::ParticleSystem* p = particles.Get()) p->Play();
  for (const auto& p : particlesArray)
    if (p) p->Play();
}

void FX::StopParticles() {
  if (engine::ParticleSystem* p = particles.Get()) p->Stop();
  for (const auto& p : particlesArray)
    if (p) p->Stop();
}

}  // namespace TAMRIK::PellorToolkit
