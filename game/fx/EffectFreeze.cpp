// Switching an obstacle between its normal and its freeze look, following the shared time
// ratio, and re-applying the look after a wrapping platform's jump.
#include "game/fx/EffectFreeze.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/def/Accessibility.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/fx/InfoSwitchMat.h"

namespace {

template <class T>
void Collect(const engine::GameObject& root, bool subtree, std::vector<engine::Ref<T>>& out) {
  out.clear();
  std::vector<T*> found;
  if (subtree)
    root.GetComponentsInChildren<T>(found);
  else if (T* own = root.GetComponent<T>())
    found.push_back(own);
  out.assign(found.begin(), found.end());
}

}  // namespace

void EffectFreeze::OnFirstFrame() {
  CollectRenderers();
  TimeRatio::RatioChanged.Subscribe(*this, [this](bool normal) { OnRatioChanged(normal); });
  // An obstacle created while the obstacles are slowed starts with the freeze look.
  const bool normal = TimeRatio::isNormalRatio();
  freeze = !normal;
  ActiveFreeze(normal);
}

void EffectFreeze::CollectRenderers() {
  Collect(gameObject(), !ignoreChild, meshRenderers);
  Collect(gameObject(), !ignoreChild, skinnedMeshRenderers);
  Collect(gameObject(), true, trailRenderer);
}

void EffectFreeze::OnRatioChanged(bool normalRatio) {
  freeze = !normalRatio;
  ActiveFreeze(normalRatio);
}

void EffectFreeze::OnFrame() {
  if (appliedContrast_ != Accessibility::HazardContrast()) ActiveFreeze(appliedNormal_);
}

void EffectFreeze::ActiveFreeze(bool normalRatio) {
  appliedNormal_ = normalRatio;
  appliedContrast_ = Accessibility::HazardContrast();
  engine::Material* material = normalRatio ? NormalMaterial.Get() : FreezeMaterial.Get();
  if (appliedContrast_)
    if (engine::Material* contrast = normalRatio ? ContrastNormalMaterial.Get() : ContrastFreezeMaterial.Get())
      material = contrast;
  for (const auto& renderer : meshRenderers)
    if (renderer) renderer->SetSharedMaterial(material);
  for (const auto& renderer : skinnedMeshRenderers)
    if (renderer) renderer->SetSharedMaterial(material);

  for (const auto& trail : trailRenderer) {
    // A trail whose object went away since collection is skipped, so the rest still switch.
    if (!trail) continue;
    if (normalRatio) trail->Clear();
    if (InfoSwitchMat* switcher = trail->GetComponent<InfoSwitchMat>())
      switcher->SwitchMatVisible(!normalRatio);
    else
      trail->SetEnabled(!normalRatio);
  }

  for (const auto& object : listObjectActiveOnFreezeMode) {
    if (!object) continue;
    if (InfoSwitchMat* switcher = object->GetComponent<InfoSwitchMat>())
      switcher->SwitchMatVisible(!normalRatio);
    else
      object->SetActive(!normalRatio);
  }
}

void EffectFreeze::ResetPos(bool start) {
  if (start) {
    _resetPos = true;
    ActiveFreeze(true);
  } else if (_resetPos) {
    ActiveFreeze(!freeze);
  }
}
