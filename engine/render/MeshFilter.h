// MeshFilter: which mesh an object shows, given as a primitive shape and size, as a mesh file
// in the assets, or as a mesh made in code and owned by the filter.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

namespace engine {

/// A primitive named in content: {"shape": "Box", "size": [1, 2, 1]}. An empty shape is none.
struct PrimitiveShape {
  std::string shape;
  Vec3 size{1, 1, 1};

  template <class V>
  void Fields(V& v) {
    v("shape", shape);
    v("size", size);
  }
  /// Rejects a shape name that is not a primitive.
  void OnAfterLoad();
  /// The shared mesh for this shape and size, or null for none.
  const Mesh* Resolve() const;

 private:
  // The last answer of Resolve, kept while shape and size stay the same.
  mutable std::string cachedShape_;
  mutable Vec3 cachedSize_{0, 0, 0};
  mutable const Mesh* cached_ = nullptr;
};

/// A renderer showing a shared mesh (mesh or primitive) is filed by its box in the renderers'
/// spatial index: after changing mesh or primitive of a shown filter in code, call the
/// renderer's BoundsChanged(). An owned mesh is never filed, so it may change freely.
class MeshFilter final : public Component {
 public:
  /// Used when mesh is not set.
  PrimitiveShape primitive;
  /// A mesh file from the assets ("meshes/runner.json").
  Ref<Mesh> mesh;

  template <class V>
  void Fields(V& v) {
    v("primitive", primitive);
    v("mesh", mesh);
  }

  /// What is drawn: the owned mesh when there is one, else mesh, else the primitive; null
  /// for none. Shared meshes are not to be changed: use InstanceMesh for that.
  const Mesh* sharedMesh() const;
  /// Hands the filter a mesh to own and show (freed with the filter). A clone of this object
  /// does not get a copy: it shows mesh or the primitive again.
  void SetOwnedMesh(std::unique_ptr<Mesh> owned);
  /// The owned mesh, first made as a copy of what is shown when there is none yet, so that
  /// changing it (vertex colours) leaves the shared mesh alone. Null when nothing is shown.
  Mesh* InstanceMesh();
  Mesh* ownedMesh() const { return owned_.get(); }

 protected:
  void OnEnabled() override { ShownMeshChanged(); }

 private:
  void ShownMeshChanged();

  std::unique_ptr<Mesh> owned_;
};

}  // namespace engine
