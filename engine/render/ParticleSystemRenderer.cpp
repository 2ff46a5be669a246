// Billboards for the particles of a system, rebuilt for each view in world space with one
// coloured square per particle.
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/GrowingReserve.h"

namespace engine {

void ParticleSystemRenderer::OnEnabled() {
  Renderer::OnEnabled();
  if (!quads_) {
    quads_ = std::make_unique<Mesh>();
    quads_->SetName(Name() + " particles");
    quads_->dynamic = true;
  }
}

bool ParticleSystemRenderer::PrepareGeometry(const ViewInfo& view, RenderGeometry& out) {
  ParticleSystem* system = system_.Get();
  if (!system) {
    system = GetComponent<ParticleSystem>();
    system_ = system;
    if (!system) return false;
  }
  const std::vector<Particle>& particles = system->particles();
  if (particles.empty() || !quads_) return false;

  // Built in world space whatever the simulation space, so the squares face the camera
  // exactly even under a rotated or scaled object.
  const bool local = system->simulationSpace == ParticleSimulationSpace::Local;
  const Matrix4x4& toWorld = transform().localToWorldMatrix();
  // Filled here, then swapped with the quads' own arrays: their previous geometry comes back
  // to be refilled next frame, so a playing effect does not allocate once its buffers grew.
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
  const std::size_t n = particles.size();
  ReserveGrowing(positions, n * 4);
  ReserveGrowing(normals, n * 4);
  ReserveGrowing(colors, n * 4);
  ReserveGrowing(uvs, n * 4);
  ReserveGrowing(indices, n * 6);
  const Vec3 facing = -view.forward;
  for (const Particle& p : particles) {
    const Vec3 centre = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
    const float h = p.size * 0.5f;
    const Vec3 r = view.right * h, u = view.up * h;
    const float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
    const Color32 c = Color32::FromColor(p.color * system->colorOverLifetime.Evaluate(t));
    const std::uint32_t base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), {centre - r - u, centre - r + u, centre + r + u, centre + r - u});
    uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    for (int k = 0; k < 4; ++k) {
      normals.push_back(facing);
      colors.push_back(c);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  quads_->SwapGeometry(positions, normals, colors, uvs, indices);
  out.mesh = quads_.get();
  out.model = Matrix4x4::Identity();
  return true;
}

}  // namespace engine
