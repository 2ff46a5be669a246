// Renderer: the base of everything that draws a mesh with materials (mesh, skinned mesh,
// trail and particle renderers): its materials, its sorting layer and order, and the list of
// live renderers the render system walks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;

/// Where the camera of the view being drawn stands and how it is turned.
struct ViewInfo {
  Vec3 position{0, 0, 0};
  Vec3 right{1, 0, 0};
  Vec3 up{0, 1, 0};
  Vec3 forward{0, 0, 1};
};

/// What a renderer draws in one view: a mesh placed by a model matrix.
struct RenderGeometry {
  const Mesh* mesh = nullptr;
  Matrix4x4 model = Matrix4x4::Identity();
  /// A skinned mesh's bone matrices (owned by the renderer, valid for the frame); null for
  /// rigid geometry.
  const std::vector<Matrix4x4>* bones = nullptr;
  /// The posed geometry's local box when it differs from the mesh's (skinned meshes).
  const Bounds* bounds = nullptr;
};

class Renderer : public Component {
 public:
  ~Renderer() override;
  /// Every material draws the whole mesh, in list order. Refs that are none or whose
  /// material is gone are skipped.
  std::vector<Ref<Material>> materials;
  /// Name of a sorting layer (see SortingLayers); orders transparent renderers.
  std::string sortingLayer = "Default";
  /// Order within the sorting layer; higher draws later (on top).
  int sortingOrder = 0;
  /// Whether it darkens what lies behind it from the light. Off for surfaces nothing stands
  /// under (ground, far scenery): they would only cost the shadow pass.
  bool castShadows = true;

  template <class V>
  void Fields(V& v) {
    v("materials", materials);
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
    v("castShadows", castShadows);
  }

  /// The first material, or null.
  Material* sharedMaterial() const { return materials.empty() ? nullptr : materials.front().Get(); }
  /// Makes material the first one (the only one when there were none).
  void SetSharedMaterial(Material* material);
  /// A copy of material index owned by this renderer and put in its place, so that changing
  /// it changes this renderer alone; later calls return the same copy. Null when index names
  /// no live material.
  Material* InstanceMaterial(int index = 0);

  /// The order of this renderer's sorting layer (cached; an unknown layer sorts as
  /// "Default" and is reported once).
  int SortingLayerOrder() const;

  /// The geometry to draw in a view, or false when there is nothing to draw. Dynamic
  /// renderers (trails, particles) build it here, facing the view's camera.
  virtual bool PrepareGeometry(const ViewInfo& view, RenderGeometry& out) = 0;

  /// The world box of what this renderer draws, when that follows from its transform and
  /// a mesh that is not rebuilt or swapped (a mesh renderer showing a shared mesh): views then
  /// look at it only where its box lies (RendererIndex). False, the default, for geometry made
  /// per view or per frame, which every view looks at.
  virtual bool StaticWorldBounds(Bounds& out) const;
  /// Tells the spatial index that what this renderer shows changed size or shape without its
  /// transform moving (another mesh shown by the same filter).
  void BoundsChanged();

  /// Live renderers (enabled, on active objects) of every scene, in no particular order.
  static const std::vector<Renderer*>& Live();

 protected:
  Renderer() = default;
  /// Subclasses that override these must call them.
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Unlist();

  friend class RendererIndex;

  std::vector<std::unique_ptr<Material>> ownedMaterials_;
  int liveIndex_ = -1;
  // The spatial index's bookkeeping: the slot in its loose list, or the columns filed in.
  int looseIndex_ = -1;
  bool filed_ = false;
  int cellX0_ = 0, cellZ0_ = 0, cellX1_ = -1, cellZ1_ = -1;
  std::uint32_t queryStamp_ = 0;
  mutable std::uint32_t layerVersion_ = 0;
  mutable std::string layerName_;
  mutable int layerOrder_ = 0;
};

}  // namespace engine
