// Sight lines from the camera to its target, and the eased translucent copies of the
// materials of what blocks them.
#include "engine/render/OcclusionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

// Keeps the part of the segment inside all slabs so far as t0..t1, and misses once that range is
// empty. Touching a face counts as a hit, as does starting inside the box.
bool OcclusionFade::SegmentHitsBox(Vec3 a, Vec3 b, const Bounds& box) {
  // Slab test over the three axes, for the parameter range 0..1 of a + t (b - a).
  const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
  const Vec3 lo = box.min(), hi = box.max();
  const float mins[3] = {lo.x, lo.y, lo.z}, maxs[3] = {hi.x, hi.y, hi.z};
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    const float d = to[i] - from[i];
    // Nearly parallel to this slab: dividing by d would be unstable, so the segment passes if it
    // starts between the two planes and misses otherwise.
    if (std::fabs(d) < 1e-7f) {
      if (from[i] < mins[i] || from[i] > maxs[i]) return false;
      continue;
    }
    // From 0 to 10 against a slab of 4 to 6, this gives 0.4 and 0.6. Travelling the other way
    // yields them reversed, hence the swap.
    float ta = (mins[i] - from[i]) / d, tb = (maxs[i] - from[i]) / d;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

OcclusionFade::Entry* OcclusionFade::Find(int rendererId) {
  for (Entry& e : entries_)
    if (e.rendererId == rendererId) return &e;
  return nullptr;
}

void OcclusionFade::BeginView(Vec3 cameraPosition) {
  eye_ = cameraPosition;
  targetTransform_ = target.Get();
  frame_ = Time::FrameCount();
  step_ = fadeTime > 0 ? (1 - fadedAlpha) * Time::UnscaledDeltaTime() / fadeTime : 1;
  for (Entry& e : entries_) e.seen = false;
  if (!targetTransform_) return;
  const Transform& t = *targetTransform_;
  const Vec3 c = t.TransformPoint(targetCenter);
  const Vec3 right = t.TransformDirection(Vec3::Right()) * targetExtents.x;
  const Vec3 up = t.TransformDirection(Vec3::Up()) * targetExtents.y;
  const Vec3 forward = t.TransformDirection(Vec3::Forward()) * targetExtents.z;
  const Vec3 points[kSightLines] = {c, c + right, c - right, c + up, c - up, c + forward, c - forward};
  std::copy(points, points + kSightLines, sights_);
  sightMin_ = sightMax_ = eye_;
  for (const Vec3& p : sights_) {
    sightMin_ = {std::min(sightMin_.x, p.x), std::min(sightMin_.y, p.y), std::min(sightMin_.z, p.z)};
    sightMax_ = {std::max(sightMax_.x, p.x), std::max(sightMax_.y, p.y), std::max(sightMax_.z, p.z)};
  }
}

bool OcclusionFade::ClearOfSights(const Bounds& box) const {
  // Clear by more than a hundredth of a unit, so that no rounding of the slab test could differ.
  constexpr float kClear = 0.01f;
  const Vec3 lo = box.min(), hi = box.max();
  return hi.x < sightMin_.x - kClear || hi.y < sightMin_.y - kClear || hi.z < sightMin_.z - kClear ||
         lo.x > sightMax_.x + kClear || lo.y > sightMax_.y + kClear || lo.z > sightMax_.z + kClear;
}

const Material* OcclusionFade::MaterialFor(const Renderer& renderer, const Bounds& world, const Material& material) {
  if (!targetTransform_) return &material;
  Entry* entry = Find(renderer.GetInstanceID());
  bool blocks = false;
  if (!ClearOfSights(world) && !renderer.transform().IsChildOf(*targetTransform_)) {
    for (const Vec3& s : sights_)
      if (SegmentHitsBox(eye_, s, world)) {
        blocks = true;
        break;
      }
  }
  if (!blocks && !entry) return &material;
  if (!entry) {
    entry = &entries_.emplace_back();
    entry->rendererId = renderer.GetInstanceID();
  }
  if (!entry->seen) {
    entry->seen = true;
    // Eased once a frame, however many times the view is built.
    if (entry->stepped != frame_) {
      entry->alpha = blocks ? std::max(fadedAlpha, entry->alpha - step_) : std::min(1.0f, entry->alpha + step_);
      entry->stepped = frame_;
    }
  }
  if (entry->alpha >= 1) return &material;
  Copy* copy = nullptr;
  for (Copy& c : entry->copies)
    if (c.materialId == material.GetInstanceID()) copy = &c;
  if (!copy) {
    copy = &entry->copies.emplace_back();
    copy->materialId = material.GetInstanceID();
    copy->material = material.Clone();
  }
  Material& m = *copy->material;
  m.color = material.color;
  m.color.a = material.color.a * entry->alpha;
  m.lit = material.lit;
  m.vertexColors = material.vertexColors;
  m.doubleSided = material.doubleSided;
  m.transparent = true;
  m.renderQueue = -1;
  if (m.texture != material.texture) m.texture = material.texture;
  return &m;
}

void OcclusionFade::EndView() {
  // Out of view (or gone) means nothing is hidden behind it any more: dropped, and
  // opaque again when it comes back.
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.seen || e.alpha >= 1; }),
      entries_.end());
}

// Reports the alpha from the latest easing step; a renderer without an entry counts as opaque.
bool OcclusionFade::IsFaded(const Renderer& renderer) const {
  for (const Entry& e : entries_)
    if (e.rendererId == renderer.GetInstanceID()) return e.alpha < 1;
  return false;
}

}  // namespace engine
