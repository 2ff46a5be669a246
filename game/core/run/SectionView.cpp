// The camera and footing checks for a section about to be removed, on the renderers' own boxes
// as the renderer culls them.
#include "game/core/run/SectionView.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace {

// Both questions are answered by one walk over the renderers below a root. Each active renderer
// prepares its geometry, its mesh box is carried into world space by the model matrix, and the
// caller's test ends the walk at the first hit. InView tests against the camera's frustum,
// UnderFoot against a footprint in x and z.
engine::ViewInfo ViewOf(const engine::Camera& camera) {
  const engine::Transform& t = camera.transform();
  const engine::Quat rotation = t.rotation();
  engine::ViewInfo info;
  info.position = t.position();
  info.right = rotation * engine::Vec3::Right();
  info.up = rotation * engine::Vec3::Up();
  info.forward = rotation * engine::Vec3::Forward();
  return info;
}

template <class F>
bool AnyRendererBox(const engine::GameObject& root, const engine::ViewInfo& view, F&& test) {
  std::vector<engine::Renderer*> renderers;
  root.GetComponentsInChildren(renderers);
  for (engine::Renderer* r : renderers) {
    if (!r->IsActiveAndEnabled()) continue;
    engine::RenderGeometry geometry;
    // A renderer that prepares nothing, or has no mesh, adds no box, so a root without drawable
    // renderers answers false to both questions.
    if (!r->PrepareGeometry(view, geometry) || !geometry.mesh) continue;
    if (test(geometry.mesh->bounds().Transformed(geometry.model))) return true;
  }
  return false;
}

}  // namespace

bool SectionView::InView(const engine::GameObject& root, const engine::Camera& camera) {
  const engine::Frustum frustum = engine::Frustum::FromMatrix(camera.projectionMatrix() * camera.worldToCameraMatrix());
  return AnyRendererBox(root, ViewOf(camera), [&](const engine::Bounds& box) { return frustum.Intersects(box); });
}

bool SectionView::UnderFoot(const engine::GameObject& root, engine::Vec3 position, float margin) {
  return AnyRendererBox(root, engine::ViewInfo{}, [&](const engine::Bounds& box) {
    // Height is never compared. With a box from x = 0 to 10 and a margin of 0.3, x = -0.2 still
    // counts and x = -0.4 does not.
    const engine::Vec3 lo = box.min(), hi = box.max();
    return position.x >= lo.x - margin && position.x <= hi.x + margin && position.z >= lo.z - margin &&
           position.z <= hi.z + margin;
  });
}
