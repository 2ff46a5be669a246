// The freeze look of an obstacle: while the shared time ratio is below 1 its meshes wear the
// freeze material, its trails draw and its extra objects show; at normal speed it looks normal.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/render/Material.h"

namespace engine {
class MeshRenderer;
class SkinnedMeshRenderer;
class TrailRenderer;
}  // namespace engine

class EffectFreeze : public engine::Component {
 public:
  /// Material of every collected mesh while the obstacles are slowed.
  engine::Ref<engine::Material> FreezeMaterial;
  /// Material of every collected mesh at normal speed.
  engine::Ref<engine::Material> NormalMaterial;
  /// The two looks with the high-contrast hazard palette on (Accessibility::HazardContrast);
  /// the usual ones where they are not set.
  engine::Ref<engine::Material> ContrastFreezeMaterial;
  engine::Ref<engine::Material> ContrastNormalMaterial;
  /// Shown only while slowed: activated and deactivated, or, when the object carries an
  /// InfoSwitchMat, switched between its materials and left active.
  std::vector<engine::Ref<engine::GameObject>> listObjectActiveOnFreezeMode;
  /// Switch only this object's own renderers, not its descendants' (trails are always
  /// taken from the whole subtree).
  bool ignoreChild = false;

  // Collected before the first frame from the object and its active descendants; objects
  // activated later are not followed.
  std::vector<engine::Ref<engine::TrailRenderer>> trailRenderer;
  std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinnedMeshRenderers;
  /// True while the shared ratio is not exactly 1.
  bool freeze = false;

  template <class V>
  void Fields(V& v) {
    v("FreezeMaterial", FreezeMaterial);
    v("NormalMaterial", NormalMaterial);
    v("ContrastFreezeMaterial", ContrastFreezeMaterial);
    v("ContrastNormalMaterial", ContrastNormalMaterial);
    v("listObjectActiveOnFreezeMode", listObjectActiveOnFreezeMode);
    v("ignoreChild", ignoreChild);
  }

  /// Applies the normal look (true) or the freeze look (false). Does not change `freeze`:
  /// the look can differ from the ratio until the next change or ResetPos(false).
  void ActiveFreeze(bool normalRatio);
  /// For a platform that wraps back to its start: with true, wipes and hides the trails by
  /// applying the normal look; with false, once a ResetPos(true) has been seen, re-applies
  /// the look of the current state. ResetPos(false) before any ResetPos(true) does nothing.
  void ResetPos(bool start);
  /// True once ResetPos(true) was called; never cleared.
  bool resetPosSeen() const { return _resetPos; }

 protected:
  void OnFirstFrame() override;
  /// Follows a change of the palette choice at once.
  void OnFrame() override;

 private:
  void CollectRenderers();
  void OnRatioChanged(bool normalRatio);

  bool _resetPos = false;
  // The look last applied, and whether with the high-contrast palette.
  bool appliedNormal_ = true;
  bool appliedContrast_ = false;
};
