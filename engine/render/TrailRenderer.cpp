// Trail points over time (dropped, aged, expired) and the camera-facing ribbon built from
// them for each view.
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/GrowingReserve.h"

namespace engine {

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::AddPosition(Vec3 position) { points_.push_back({position, 0}); }

void TrailRenderer::OnEnabled() {
  Renderer::OnEnabled();
  if (!ribbon_) {
    ribbon_ = std::make_unique<Mesh>();
    ribbon_->SetName(Name() + " trail");
    ribbon_->dynamic = true;
  }
}

void TrailRenderer::OnLateFrame() {
  const float dt = Time::DeltaTime();
  for (Point& p : points_) p.age += dt;
  // Points are oldest first, so the expired ones form a prefix.
  const auto firstAlive = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return p.age <= time; });
  points_.erase(points_.begin(), firstAlive);

  if (!emitting) return;
  const Vec3 here = transform().position();
  if (points_.empty() || (here - points_.back().position).SqrMagnitude() >= minVertexDistance * minVertexDistance)
    AddPosition(here);
}

bool TrailRenderer::PrepareGeometry(const ViewInfo& view, RenderGeometry& out) {
  // The head follows the object between dropped points, so the ribbon never lags behind it.
  std::vector<Vec3>& line = line_;
  line.clear();
  for (const Point& p : points_) line.push_back(p.position);
  if (emitting) {
    const Vec3 here = transform().position();
    if (line.empty() || (here - line.back()).SqrMagnitude() > 1e-10f) line.push_back(here);
  }
  if (line.size() < 2 || !ribbon_) return false;

  const std::size_t n = line.size();
  float total = 0;
  for (std::size_t i = 1; i < n; ++i) total += Vec3::Distance(line[i - 1], line[i]);
  // Filled here, then swapped with the ribbon's own arrays: the ribbon's previous geometry
  // comes back to be refilled next frame.
  Geometry& g = scratch_;
  g.positions.clear();
  g.normals.clear();
  g.colors.clear();
  g.uvs.clear();
  g.indices.clear();
  std::vector<Vec3>& positions = g.positions;
  std::vector<Vec3>& normals = g.normals;
  std::vector<Color32>& colors = g.colors;
  std::vector<Vec2>& uvs = g.uvs;
  std::vector<std::uint32_t>& indices = g.indices;
  ReserveGrowing(positions, n * 2);
  ReserveGrowing(normals, n * 2);
  ReserveGrowing(colors, n * 2);
  ReserveGrowing(uvs, n * 2);
  ReserveGrowing(indices, (n - 1) * 6);
  float fromHead = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = n - 1 - k;  // walk from the head (newest) to the tail
    if (k > 0) fromHead += Vec3::Distance(line[i + 1], line[i]);
    const float t = total > 0 ? fromHead / total : 0;
    const Vec3 along = (line[std::min(i + 1, n - 1)] - line[i == 0 ? 0 : i - 1]).Normalized();
    const Vec3 toCamera = (view.position - line[i]).Normalized();
    Vec3 side = Vec3::Cross(along, toCamera);
    side = side.SqrMagnitude() > 1e-12f ? side.Normalized() : view.right;
    const float width = (widthCurve.keys.empty() ? 1.0f : widthCurve.Evaluate(t)) * widthMultiplier;
    const Color32 c = Color32::FromColor(colorGradient.Evaluate(t));
    positions.push_back(line[i] - side * (width * 0.5f));
    positions.push_back(line[i] + side * (width * 0.5f));
    normals.push_back(toCamera);
    normals.push_back(toCamera);
    colors.push_back(c);
    colors.push_back(c);
    uvs.push_back({t, 0});
    uvs.push_back({t, 1});
    if (k > 0) {
      const std::uint32_t a = static_cast<std::uint32_t>(2 * (k - 1)), b = a + 1, c2 = a + 2, d = a + 3;
      indices.insert(indices.end(), {a, b, d, a, d, c2});
    }
  }
  ribbon_->SwapGeometry(positions, normals, colors, uvs, indices);
  out.mesh = ribbon_.get();
  out.model = Matrix4x4::Identity();
  return true;
}

}  // namespace engine
