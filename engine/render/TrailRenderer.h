// TrailRenderer: a ribbon behind a moving object. Points are dropped in world space as the
// object moves, age with scaled game time and vanish after `time` seconds; the ribbon faces
// the camera, its width and colour following curves along its length.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer final : public Renderer {
 public:
  /// Seconds a point lives.
  float time = 5;
  /// Width along the trail, from the head (0, the newest point) to the tail (1); no keys
  /// means a width of 1.
  AnimationCurve widthCurve;
  float widthMultiplier = 1;
  /// Colour along the trail, head (0) to tail (1).
  Gradient colorGradient;
  /// Distance the object moves before a new point is dropped.
  float minVertexDistance = 0.1f;
  /// Drops new points while set; existing points keep ageing either way.
  bool emitting = true;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("time", time);
    v("widthCurve", widthCurve);
    v("widthMultiplier", widthMultiplier);
    v("colorGradient", colorGradient);
    v("minVertexDistance", minVertexDistance);
    v("emitting", emitting);
  }

  /// Removes every point (the ribbon restarts from where the object is).
  void Clear();
  /// Adds a point at a world position, as if the object had passed there now.
  void AddPosition(Vec3 position);
  int positionCount() const { return static_cast<int>(points_.size()); }
  /// World position of point index, oldest first.
  Vec3 GetPosition(int index) const { return points_.at(static_cast<std::size_t>(index)).position; }
  /// Seconds since point index was dropped.
  float GetAge(int index) const { return points_.at(static_cast<std::size_t>(index)).age; }

  bool PrepareGeometry(const ViewInfo& view, RenderGeometry& out) override;

 protected:
  void OnEnabled() override;
  void OnLateFrame() override;

 private:
  struct Point {
    Vec3 position;
    float age = 0;
  };
  // Buffers reused by every PrepareGeometry, so that a trail drawn each frame does not allocate.
  struct Geometry {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color32> colors;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
  };
  std::vector<Point> points_;
  std::unique_ptr<Mesh> ribbon_;
  std::vector<Vec3> line_;
  Geometry scratch_;
};

}  // namespace engine
