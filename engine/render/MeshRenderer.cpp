// Mesh renderer geometry: the mesh of the filter on the same object, placed by the object's
// transform.
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

bool MeshRenderer::PrepareGeometry(const ViewInfo&, RenderGeometry& out) {
  MeshFilter* filter = filter_.Get();
  if (!filter) {
    filter = GetComponent<MeshFilter>();
    filter_ = filter;
    if (!filter) return false;
  }
  out.mesh = filter->sharedMesh();
  if (!out.mesh || out.mesh->indices().empty()) return false;
  out.model = transform().localToWorldMatrix();
  return true;
}

bool MeshRenderer::StaticWorldBounds(Bounds& out) const {
  const MeshFilter* filter = filter_.Get();
  if (!filter) filter = GetComponent<MeshFilter>();
  if (!filter || filter->ownedMesh()) return false;
  const Mesh* mesh = filter->sharedMesh();
  if (!mesh || mesh->dynamic) return false;
  out = mesh->bounds().Transformed(transform().localToWorldMatrix());
  return true;
}

}  // namespace engine
