// Material switch of a particle system or trail between its visible and its invisible
// material.
#include "game/fx/InfoSwitchMat.h"

#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/TrailRenderer.h"

void InfoSwitchMat::SwitchMatVisible(bool visible) {
  engine::Material* material = visible ? defaultMat.Get() : invisibleMat.Get();
  if (particleSystem) particleSystem->SetSharedMaterial(material);
  if (trailRenderer) trailRenderer->SetSharedMaterial(material);
}
