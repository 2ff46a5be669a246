// Which mesh a mesh filter shows (owned, from the assets or a shared primitive) and the
// load-time check of primitive names in content.
#include "engine/render/MeshFilter.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void PrimitiveShape::OnAfterLoad() {
  if (!shape.empty() && !Mesh::ParsePrimitive(shape))
    throw std::invalid_argument("unknown primitive shape \"" + shape +
                                "\" (expected Box, Plane, Cylinder, Sphere or Capsule)");
}

const Mesh* PrimitiveShape::Resolve() const {
  if (shape.empty()) return nullptr;
  if (cached_ && shape == cachedShape_ && size == cachedSize_) return cached_;
  const auto type = Mesh::ParsePrimitive(shape);
  cached_ = type ? Mesh::SharedPrimitive(*type, size) : nullptr;
  cachedShape_ = shape;
  cachedSize_ = size;
  return cached_;
}

const Mesh* MeshFilter::sharedMesh() const {
  if (owned_) return owned_.get();
  if (const Mesh* m = mesh.Get()) return m;
  return primitive.Resolve();
}

void MeshFilter::SetOwnedMesh(std::unique_ptr<Mesh> owned) {
  owned_ = std::move(owned);
  ShownMeshChanged();
}

Mesh* MeshFilter::InstanceMesh() {
  if (owned_) return owned_.get();
  const Mesh* shown = sharedMesh();
  if (!shown) return nullptr;
  owned_ = shown->Clone();
  ShownMeshChanged();
  return owned_.get();
}

void MeshFilter::ShownMeshChanged() {
  // An owned mesh may be rebuilt at any time: the renderer is no longer filed by its box.
  if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) renderer->BoundsChanged();
}

}  // namespace engine
