// Gathering, culling, sorting and batching of the scene's renderers for each camera, and the
// hand-over of each view to the backend.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullBackend.h"
#include "engine/render/OcclusionFade.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererIndex.h"
#include "engine/render/ShadowMap.h"

namespace engine {

// Turns a scene's live renderers into one RenderView per camera and passes each to the backend.
// OnRender orders the cameras, then has BuildView refill the same view for each in turn. BuildView
// settles light, shadow and fog first, because culling depends on them, then walks the renderers
// once to collect shadow casters and visible items, sorts small keys that point at those items,
// and merges neighbours into batches. World boxes are tested against the camera's frustum and, for
// casters, against the shadow map's volume.
Frustum Frustum::FromMatrix(const Matrix4x4& m) {
  // Each clip-space bound -w <= x, y, z <= w is a plane of the rows of the matrix.
  const auto r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  Frustum f;
  for (int k = 0; k < 4; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // From x >= -w follows w + x >= 0, hence row 3 plus row 0; the upper bound subtracts instead.
    // The planes are not normalised, which is enough for a test of sign but not for measuring
    // distances.
    f.planes[0][i] = r3[i] + r0[i];
    f.planes[1][i] = r3[i] - r0[i];
    f.planes[2][i] = r3[i] + r1[i];
    f.planes[3][i] = r3[i] - r1[i];
    f.planes[4][i] = r3[i] + r2[i];
    f.planes[5][i] = r3[i] - r2[i];
  }
  return f;
}

// Compares the box's most inward corner with each plane. For the plane x + 5 >= 0, a box centred
// at x = -6 stays with half size 2 (-1 + 2 = 1) and goes with 0.5 (-0.5). A box outside near a
// corner of the volume may still pass, so the test can keep too much but does not drop a visible
// box.
bool Frustum::Intersects(const Bounds& box) const {
  for (const auto& p : planes) {
    const float centre = p[0] * box.center.x + p[1] * box.center.y + p[2] * box.center.z + p[3];
    const float reach =
        std::fabs(p[0]) * box.extents.x + std::fabs(p[1]) * box.extents.y + std::fabs(p[2]) * box.extents.z;
    if (centre + reach < 0) return false;
  }
  return true;
}

namespace {

// The axis-aligned box around the volume that a projection times view matrix sees; not finite
// when the volume reaches infinity or the matrix cannot be inverted.
Bounds VolumeBox(const Matrix4x4& viewProjection) {
  const Matrix4x4 inverse = viewProjection.Inverse();
  constexpr float kInfinite = std::numeric_limits<float>::infinity();
  Vec3 lo{kInfinite, kInfinite, kInfinite}, hi{-kInfinite, -kInfinite, -kInfinite};
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 ndc{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
    const float w = inverse(3, 0) * ndc.x + inverse(3, 1) * ndc.y + inverse(3, 2) * ndc.z + inverse(3, 3);
    if (!(w > 0) && !(w < 0)) return {{0, 0, 0}, {kInfinite, kInfinite, kInfinite}};
    const Vec3 p = inverse.MultiplyPoint3x4(ndc) / w;
    lo = Vec3::Min(lo, p);
    hi = Vec3::Max(hi, p);
  }
  return Bounds::FromMinMax(lo, hi);
}

// Clamping the point into the box gives the box's nearest point, so a point inside is at distance
// 0.
float DistanceToBox(Vec3 p, const Bounds& box) {
  const Vec3 lo = box.min(), hi = box.max();
  const Vec3 nearest{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
  return Vec3::Distance(p, nearest);
}

}  // namespace

// A single opaque material makes the whole mesh cast, and it is added once however many materials
// it has. The item's material stays null.
void RenderSystem::AddShadowCaster(ShadowView& shadow, const Renderer& r, const RenderGeometry& geometry) {
  // Only opaque surfaces cast: glass, trails and faded copies do not darken the ground.
  bool opaque = false;
  for (const Ref<Material>& ref : r.materials)
    if (const Material* m = ref.Get(); m && !m->transparent) opaque = true;
  if (!opaque) return;
  DrawItem& item = shadow.casters.emplace_back();
  item.renderer = &r;
  item.mesh = geometry.mesh;
  item.model = geometry.model;
  item.bones = geometry.bones;
}

// Sorting by mesh first puts equal meshes side by side, which the single pass below relies on:
// rigid casters A, A, B become batches {0, 2} and {2, 1}. It appends to the batches, so BuildView
// empties them beforehand. The i - 1 lookups are reached only once a batch exists, that is from i
// = 1.
void RenderSystem::BatchShadowCasters(ShadowView& shadow) {
  std::sort(shadow.casters.begin(), shadow.casters.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.mesh != b.mesh) return a.mesh->GetInstanceID() < b.mesh->GetInstanceID();
    return a.renderer->GetInstanceID() < b.renderer->GetInstanceID();
  });
  for (std::size_t i = 0; i < shadow.casters.size(); ++i) {
    // A skinned caster has its own bones: it is drawn on its own.
    if (!shadow.batches.empty() && shadow.casters[i - 1].mesh == shadow.casters[i].mesh && !shadow.casters[i].bones &&
        !shadow.casters[i - 1].bones)
      ++shadow.batches.back().count;
    else
      shadow.batches.push_back({i, 1});
  }
}

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
  // From here on backend_ is never null, so OnRender uses it unchecked.
  if (!backend_) backend_ = std::make_unique<NullBackend>();
}

void RenderSystem::OnRender(Scene& scene) {
  stats_ = {};
  cameras_.clear();
  for (Camera* c : Camera::AllCameras())
    if (&c->gameObject().scene() == &scene) cameras_.push_back(c);
  // By depth, keeping the registration order of equal depths. An insertion sort: there are a
  // handful of cameras, and std::stable_sort takes a heap buffer every frame.
  for (std::size_t i = 1; i < cameras_.size(); ++i) {
    Camera* c = cameras_[i];
    std::size_t j = i;
    for (; j > 0 && cameras_[j - 1]->depth > c->depth; --j) cameras_[j] = cameras_[j - 1];
    cameras_[j] = c;
  }

  backend_->BeginFrame(Screen::width(), Screen::height());
  for (std::size_t i = 0; i < cameras_.size(); ++i) {
    // One view serves all cameras, so its vectors keep their capacity; in return BuildView must
    // reset whatever the previous camera left in it.
    BuildView(*cameras_[i], scene, view_);
    // Lines go over everything, so with the last camera.
    if (i + 1 == cameras_.size()) view_.lines = Debug::Lines();
    backend_->DrawView(view_);
    stats_.items += static_cast<int>(view_.items.size());
    stats_.batches += static_cast<int>(view_.batches.size());
    // A mesh drawn with two materials is two items and counts its triangles twice; shadow casters
    // add theirs again below.
    for (const DrawItem& item : view_.items) stats_.triangles += static_cast<int>(item.mesh->indices().size() / 3);
    if (view_.shadow.enabled)
      for (const DrawItem& item : view_.shadow.casters)
        stats_.triangles += static_cast<int>(item.mesh->indices().size() / 3);
  }
  backend_->DrawUi(overlay_);
  backend_->EndFrame();
  stats_.cameras = static_cast<int>(cameras_.size());
  // Read after EndFrame, since the backend reports the last completed frame.
  stats_.drawCalls = backend_->LastFrameDrawCalls();
  // Expires lines only after the last view has taken its copy.
  Debug::ExpireLines(Time::time());
}

void RenderSystem::BuildView(const Camera& camera, Scene& scene, RenderView& out) {
  const Transform& ct = camera.transform();
  out.camera = &camera;
  out.view = camera.worldToCameraMatrix();
  out.projection = camera.projectionMatrix();
  out.cameraPosition = ct.position();
  out.clearFlags = camera.clearFlags;
  out.backgroundColor = camera.backgroundColor;
  out.skyTopColor = camera.skyTopColor;
  out.skyBottomColor = camera.skyBottomColor;
  out.width = Screen::width();
  out.height = Screen::height();
  out.lines.clear();

  LightingState& lighting = out.lighting;
  lighting = {};
  ShadowView& shadow = out.shadow;
  shadow.enabled = false;
  shadow.casters.clear();
  shadow.batches.clear();
  if (const Light* light = Light::Active()) {
    lighting.hasLight = true;
    lighting.lightDirection = light->transform().forward().Normalized();
    lighting.lightColor = light->color;
    lighting.lightIntensity = light->intensity;
    if (shadowsAllowed && light->shadows && light->shadowDistance > 0 && light->intensity > 0) {
      shadow.enabled = true;
      shadow.resolution = std::clamp(light->shadowResolution, kMinShadowResolution, kMaxShadowResolution);
      shadow.strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
      shadow.distance = light->shadowDistance;
      shadow.viewProjection =
          FitShadowMap(camera, lighting.lightDirection, shadow.distance, shadow.resolution).viewProjection;
    }
  }
  if (const RenderSettings* settings = RenderSettings::Active()) {
    lighting.ambient = settings->ambientLight;
    lighting.fog = settings->fog;
    lighting.fogColor = settings->fogColor;
    lighting.fogStart = settings->fogStartDistance;
    lighting.fogEnd = settings->fogEndDistance;
    lighting.fogSky = settings->fogSky;
  }
  // Under a sky-coloured fog, what lies wholly beyond the fog's end would be drawn in the very
  // colour of the sky behind it: it is not drawn at all.
  const bool fogHides = lighting.fog && lighting.fogSky && out.clearFlags == CameraClearFlags::SkyGradient &&
                        lighting.fogEnd > lighting.fogStart;
  const float fogCull = fogHides ? lighting.fogEnd : -1;
  const Frustum shadowVolume = Frustum::FromMatrix(shadow.viewProjection);
  OcclusionFade* fade = camera.gameObject().GetComponent<OcclusionFade>();
  if (fade && !fade->enabled()) fade = nullptr;
  if (fade) fade->BeginView(out.cameraPosition);

  ViewInfo info;
  info.position = out.cameraPosition;
  const Quat rotation = ct.rotation();
  info.right = rotation * Vec3::Right();
  info.up = rotation * Vec3::Up();
  info.forward = rotation * Vec3::Forward();
  const Frustum frustum = Frustum::FromMatrix(out.projection * out.view);

  // Only the renderers near the view or the shadow map's volume are looked at; beyond the
  // fog's end nothing is drawn, so the view's region stops there.
  Bounds regions[2];
  std::size_t regionCount = 0;
  Bounds& viewRegion = regions[regionCount++] = VolumeBox(out.projection * out.view);
  if (fogCull > 0) {
    const Vec3 reach{fogCull, fogCull, fogCull};
    const bool finite = std::isfinite(viewRegion.extents.x) && std::isfinite(viewRegion.extents.z);
    const Vec3 lo = finite ? Vec3::Max(viewRegion.min(), info.position - reach) : info.position - reach;
    const Vec3 hi = finite ? Vec3::Min(viewRegion.max(), info.position + reach) : info.position + reach;
    viewRegion = Bounds::FromMinMax(lo, Vec3::Max(lo, hi));
  }
  if (shadow.enabled) regions[regionCount++] = VolumeBox(shadow.viewProjection);
  RendererIndex::Refresh();
  candidates_.clear();
  RendererIndex::Query(regions, regionCount, candidates_);

  scratch_.clear();
  order_.clear();
  int shown = 0;
  for (Renderer* r : candidates_) {
    GameObject& go = r->gameObject();
    if (&go.scene() != &scene) continue;
    RenderGeometry geometry;
    const bool inLayers = go.layer >= 0 && go.layer < 32 && (camera.cullingMask & (1 << go.layer)) != 0;
    if (!inLayers || r->materials.empty() || !r->PrepareGeometry(info, geometry)) continue;
    const Bounds world = (geometry.bounds ? *geometry.bounds : geometry.mesh->bounds()).Transformed(geometry.model);
    if (shadow.enabled && r->castShadows && !geometry.mesh->dynamic && shadowVolume.Intersects(world))
      AddShadowCaster(shadow, *r, geometry);
    if (!frustum.Intersects(world) || (fogCull > 0 && DistanceToBox(info.position, world) > fogCull)) continue;
    ++shown;
    const float depth = Vec3::Dot(world.center - info.position, info.forward);
    const int layerOrder = r->SortingLayerOrder();
    for (const Ref<Material>& ref : r->materials) {
      const Material* m = ref.Get();
      if (!m) continue;
      if (fade && !m->transparent) m = fade->MaterialFor(*r, world, *m);
      DrawItem& item = scratch_.emplace_back();
      item.renderer = r;
      item.mesh = geometry.mesh;
      item.material = m;
      item.model = geometry.model;
      item.bones = geometry.bones;
      item.viewDepth = depth;
      item.renderQueue = m->RenderQueue();
      item.sortingLayerOrder = layerOrder;
      item.sortingOrder = r->sortingOrder;
      item.transparent = m->transparent;
      order_.push_back({item.renderQueue, layerOrder, r->sortingOrder, m->GetInstanceID(),
                        geometry.mesh->GetInstanceID(), r->GetInstanceID(), depth,
                        static_cast<std::uint32_t>(scratch_.size() - 1), m->transparent,
                        m->transparent ? 1 : (item.renderQueue > Material::kTransparentQueue ? 2 : 0)});
    }
  }

  // Every live renderer of the scene counts, those the index left out as culled.
  const int live = static_cast<int>(RendererIndex::LiveCount(scene));
  stats_.renderers += live;
  stats_.culled += live - shown;
  if (fade) fade->EndView();
  if (shadow.enabled) BatchShadowCasters(shadow);

  std::sort(order_.begin(), order_.end(), [](const SortEntry& a, const SortEntry& b) {
    // An opaque queue above the transparent one draws over what is transparent in front of it
    // (a character over its own ghost trail).
    if (a.phase != b.phase) return a.phase < b.phase;
    if (!a.transparent) {
      // Opaque: whole queues in order, and within one the same material and mesh side by
      // side so that they form one batch.
      if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
      if (a.materialId != b.materialId) return a.materialId < b.materialId;
      if (a.meshId != b.meshId) return a.meshId < b.meshId;
      if (a.rendererId != b.rendererId) return a.rendererId < b.rendererId;
      return a.index < b.index;
    }
    if (a.sortingLayerOrder != b.sortingLayerOrder) return a.sortingLayerOrder < b.sortingLayerOrder;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
    if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;  // farthest first
    if (a.rendererId != b.rendererId) return a.rendererId < b.rendererId;
    return a.index < b.index;
  });

  out.items.clear();
  out.batches.clear();
  for (const SortEntry& e : order_) {
    const DrawItem& item = scratch_[e.index];
    if (!out.batches.empty()) {
      DrawBatch& last = out.batches.back();
      const DrawItem& previous = out.items.back();
      if (previous.mesh == item.mesh && previous.material == item.material && !previous.bones && !item.bones) {
        out.items.push_back(item);
        ++last.count;
        continue;
      }
    }
    out.batches.push_back({out.items.size(), 1});
    out.items.push_back(item);
  }
}

}  // namespace engine
