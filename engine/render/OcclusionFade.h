// OcclusionFade: on a camera, turns the opaque renderers that stand between the camera and a
// target (the player's character) translucent, easing in and out, so the target is never
// hidden behind scenery.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/render/Bounds.h"

namespace engine {

class Material;
class Renderer;

class OcclusionFade final : public Component {
 public:
  /// What must stay visible; its own renderers (and its children's) never fade.
  Ref<Transform> target;
  /// The target's box in its own axes: centre offset from its position and half sizes. Sight
  /// lines run from the camera to the centre and the middle of each face.
  Vec3 targetCenter{0, 0.9f, 0};
  Vec3 targetExtents{0.35f, 0.6f, 0.35f};
  /// Opacity of an occluder once faded.
  float fadedAlpha = 0.3f;
  /// Seconds of real time to fade out or back in (0: at once).
  float fadeTime = 0.15f;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("targetCenter", targetCenter);
    v("targetExtents", targetExtents);
    v("fadedAlpha", fadedAlpha);
    v("fadeTime", fadeTime);
  }

  /// The render system's calls while building this camera's view: BeginView once, then
  /// MaterialFor for each opaque item (the material to draw it with: its own, or a
  /// translucent copy while faded), then EndView.
  void BeginView(Vec3 cameraPosition);
  const Material* MaterialFor(const Renderer& renderer, const Bounds& world, const Material& material);
  void EndView();

  /// Whether renderer is fading or faded this frame.
  bool IsFaded(const Renderer& renderer) const;
  /// Whether the segment from a to b passes through box.
  static bool SegmentHitsBox(Vec3 a, Vec3 b, const Bounds& box);

 private:
  struct Copy {
    int materialId = 0;
    std::unique_ptr<Material> material;
  };
  struct Entry {
    int rendererId = 0;
    float alpha = 1;
    std::int64_t stepped = -1;
    bool seen = false;
    std::vector<Copy> copies;
  };
  Entry* Find(int rendererId);
  bool ClearOfSights(const Bounds& box) const;

  static constexpr int kSightLines = 7;
  Vec3 eye_{0, 0, 0};
  Vec3 sights_[kSightLines];
  // The box around the eye and the sight points: a renderer's box clear of it meets no sight.
  Vec3 sightMin_{0, 0, 0};
  Vec3 sightMax_{0, 0, 0};
  const Transform* targetTransform_ = nullptr;
  float step_ = 0;
  std::int64_t frame_ = -1;
  std::vector<Entry> entries_;
};

}  // namespace engine
