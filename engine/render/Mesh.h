// Mesh: triangle geometry with per-vertex positions, normals, colours and texture
// coordinates. Built from primitives in code or loaded from a mesh file in the assets.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Bounds.h"

namespace engine {

enum class PrimitiveType { Box, Plane, Cylinder, Sphere, Capsule };

/// The bones that move one vertex of a skinned mesh: up to four bone indices (into the
/// renderer's bone list and the mesh's bind poses) and their weights, which sum to 1.
struct BoneWeight {
  std::array<std::uint16_t, 4> bones{};
  std::array<float, 4> weights{};
};

/// A triangle (a, b, c) faces the side that Cross(b - a, c - a) points to: seen from that
/// side its corners run clockwise, in this left-handed, y-up frame.
///
/// A mesh file: {"$type": "Mesh", "positions": [[x, y, z], ...], "indices": [0, 1, 2, ...],
/// "normals": [...], "colors": ["#RRGGBB", ...], "uvs": [[u, v], ...]}; normals, colours and
/// uvs are optional (missing normals are computed), but when present they hold one entry per
/// position.
class Mesh final : public Asset {
 public:
  static constexpr Color32 kWhite{255, 255, 255, 255};
  /// The most bones a skinned mesh may have: the GPU's bone array holds this many.
  static constexpr std::size_t kMaxBones = 48;

  template <class V>
  void Fields(V& v) {
    v("positions", positions_);
    v("normals", normals_);
    v("colors", colors_);
    v("uvs", uvs_);
    v("indices", indices_);
  }
  /// Checks a loaded mesh file (index range, triangle count, array sizes) and completes it.
  void OnAfterLoad();

  const std::vector<Vec3>& positions() const { return positions_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  /// Empty when the mesh has no vertex colours (they then count as white).
  const std::vector<Color32>& colors() const { return colors_; }
  const std::vector<Vec2>& uvs() const { return uvs_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  int vertexCount() const { return static_cast<int>(positions_.size()); }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  /// Per-vertex bones of a skinned mesh; empty for a rigid one.
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  /// Per bone, the inverse of its placement (relative to the mesh) in the bind pose.
  const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
  bool skinned() const { return !boneWeights_.empty() && !bindposes_.empty(); }
  /// Sets the skin: one entry per vertex (or none for a rigid mesh). Weights are scaled to
  /// sum to 1 (a vertex with none follows bone 0 alone). Throws std::invalid_argument when
  /// the sizes disagree, a weighted bone has no bind pose, or there are more than kMaxBones.
  void SetSkin(std::vector<BoneWeight> weights, std::vector<Matrix4x4> bindposes);

  // Each setter marks the mesh changed so that uploaded copies are refreshed.
  void SetPositions(std::vector<Vec3> positions);
  void SetNormals(std::vector<Vec3> normals);
  /// An empty list removes the vertex colours.
  void SetColors(std::vector<Color32> colors);
  /// Every vertex gets color (the colour array is created or resized to the vertex count).
  void SetColor(Color32 color);
  void SetUvs(std::vector<Vec2> uvs);
  void SetIndices(std::vector<std::uint32_t> indices);
  /// Replaces the whole geometry at once (the arrays must agree in size).
  void SetGeometry(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Color32> colors,
                   std::vector<Vec2> uvs, std::vector<std::uint32_t> indices);
  /// Like SetGeometry, but exchanges the arrays: the caller gets the previous geometry back,
  /// buffers included, to refill for the next change without allocating (geometry rebuilt
  /// every frame, such as a trail's ribbon).
  void SwapGeometry(std::vector<Vec3>& positions, std::vector<Vec3>& normals, std::vector<Color32>& colors,
                    std::vector<Vec2>& uvs, std::vector<std::uint32_t>& indices);
  void Clear();
  /// Smooth normals: the face normals around each vertex, weighted by area.
  void RecalculateNormals();
  void RecalculateBounds();
  /// Local-space box around the positions.
  const Bounds& bounds() const { return bounds_; }

  /// Grows on every change; uploaded copies compare it to know when to refresh.
  std::uint64_t version() const { return version_; }
  /// A hint that the mesh is rebuilt often (trails, particles), so it is streamed.
  bool dynamic = false;

  /// A copy of the geometry, owned by the caller.
  std::unique_ptr<Mesh> Clone() const;
  void CopyFrom(const Mesh& other);
  /// A rigid copy of source's geometry with positions and normals in place of its own (a baked
  /// pose): no skin. Reuses this mesh's buffers, so baking again allocates nothing.
  void CopyPose(const Mesh& source, const std::vector<Vec3>& positions, const std::vector<Vec3>& normals);

  // Primitives, centred on the origin, every vertex coloured color.
  /// A box of the given size, with flat faces.
  static std::unique_ptr<Mesh> Box(Vec3 size, Color32 color = kWhite);
  /// A flat rectangle in the x-z plane facing up (+y), size.x wide and size.y deep.
  static std::unique_ptr<Mesh> Plane(Vec2 size, Color32 color = kWhite);
  /// A closed cylinder along y.
  static std::unique_ptr<Mesh> Cylinder(float radius, float height, Color32 color = kWhite, int segments = 24);
  static std::unique_ptr<Mesh> Sphere(float radius, Color32 color = kWhite, int segments = 24, int rings = 16);
  /// A capsule along y whose total height includes both caps (at least 2 * radius).
  static std::unique_ptr<Mesh> Capsule(float radius, float height, Color32 color = kWhite, int segments = 24);
  /// A primitive from a size: Box takes it whole, Plane takes x by z, Cylinder and Capsule take
  /// the diameter from x and the height from y, Sphere the diameter from x.
  static std::unique_ptr<Mesh> CreatePrimitive(PrimitiveType type, Vec3 size, Color32 color = kWhite);
  /// A white primitive shared by every caller asking for the same type and size, so that
  /// objects built from the same primitive draw together. It lives for the program's life.
  static const Mesh* SharedPrimitive(PrimitiveType type, Vec3 size);

  /// "Box", "Plane", "Cylinder", "Sphere" or "Capsule"; none for anything else.
  static std::optional<PrimitiveType> ParsePrimitive(std::string_view name);
  static const char* PrimitiveName(PrimitiveType type);

 private:
  void Changed() { ++version_; }

  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Color32> colors_;
  std::vector<Vec2> uvs_;
  std::vector<std::uint32_t> indices_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  Bounds bounds_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
