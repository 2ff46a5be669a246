// Mesh geometry: change tracking, normals and bounds, mesh-file checks, and the primitive
// builders with their shared cache.
#include "engine/render/Mesh.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/assets/AssetError.h"
#include "engine/core/TypeDescriptor.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

/// Collects vertices and triangles while a primitive is built.
struct Builder {
  // The four arrays run in step: Vertex adds one entry to the first three, so an index into
  // positions is equally valid for normals and uvs.
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;

  // Returns the index of the new vertex, counted from the start of this builder's arrays. Nothing
  // is merged, so corners at the same position can keep different normals and uvs.
  std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
  }

  /// A rectangle facing n: r points right and u up for a viewer on the n side, so
  /// Cross(r, u) must equal -n (the viewing direction).
  void Quad(Vec3 center, Vec3 n, Vec3 r, Vec3 u, float halfR, float halfU) {
    // With Cross(r, u) equal to -n, the corner order bl, tl, tr gives a cross product along +n, so
    // both triangles face the n side without going through Triangle's turning test.
    const std::uint32_t bl = Vertex(center - r * halfR - u * halfU, n, {0, 0});
    const std::uint32_t tl = Vertex(center - r * halfR + u * halfU, n, {0, 1});
    const std::uint32_t tr = Vertex(center + r * halfR + u * halfU, n, {1, 1});
    const std::uint32_t br = Vertex(center + r * halfR - u * halfU, n, {1, 0});
    indices.insert(indices.end(), {bl, tl, tr, bl, tr, br});
  }

  /// A triangle turned to face the side its vertex normals point to; slivers of no area
  /// (at the poles of a sphere) are dropped.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The result's length is twice the triangle's area, so the next test compares four times the
    // squared area with a small threshold. An exact zero test would miss slivers at a sphere's
    // lower pole, where the sine of a float pi is not quite zero.
    const Vec3 face = Vec3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    if (face.SqrMagnitude() < 1e-12f) return;
    const Vec3 outward = normals[a] + normals[b] + normals[c];
    // Callers may therefore pass the corners in either order. Swapping two of them reverses the
    // winding, and the summed normals only have to point roughly outward for the sign to be right.
    if (Vec3::Dot(face, outward) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }

  // Moves the arrays into a new mesh, which leaves the builder spent: call it once, last. The
  // colours are made first because they need the position count.
  std::unique_ptr<Mesh> Finish(Color32 color, const char* name) {
    auto mesh = std::make_unique<Mesh>();
    mesh->SetType(&TypeOf<Mesh>());
    mesh->SetName(name);
    std::vector<Color32> colors(positions.size(), color);
    mesh->SetGeometry(std::move(positions), std::move(normals), std::move(colors), std::move(uvs), std::move(indices));
    return mesh;
  }
};

/// Rows of a sphere-like surface of revolution around y: each row is a ring of vertices at one
/// polar angle, lifted by its own offset (capsules lift the two halves apart).
void Revolve(Builder& b, float radius, int segments, const std::vector<std::pair<float, float>>& rows) {
  // Indices are offset by what the builder already holds, so a surface can be appended to earlier
  // geometry. At least two rows are needed, as v is divided by rowCount - 1.
  const std::uint32_t start = static_cast<std::uint32_t>(b.positions.size());
  const std::size_t rowCount = rows.size();
  for (std::size_t i = 0; i < rowCount; ++i) {
    const float theta = rows[i].first;
    // The loop includes j == segments, which repeats the position of j == 0. The seam needs both
    // copies: one has u = 0 and the other u = 1, and sharing a vertex would squeeze the whole
    // texture backwards into the last strip.
    for (int j = 0; j <= segments; ++j) {
      const float phi = 2.0f * Mathf::kPi * static_cast<float>(j) / static_cast<float>(segments);
      // The normal is the unit direction before the row's offset is added, so lifting a ring moves
      // it along y without tilting its shading.
      const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      b.Vertex(n * radius + Vec3{0, rows[i].second, 0}, n,
               {static_cast<float>(j) / static_cast<float>(segments),
                1.0f - static_cast<float>(i) / static_cast<float>(rowCount - 1)});
    }
  }
  // Each ring holds segments + 1 vertices because of the doubled seam. With 24 segments the stride
  // is 25, so row 1, column 2 gives a = start + 27, d = start + 28, bb = start + 52 and c = start
  // + 53.
  const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t i = 0; i + 1 < rowCount; ++i)
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
      const std::uint32_t a = start + i * stride + j, d = a + 1;
      const std::uint32_t bb = a + stride, c = bb + 1;
      // Each cell between two rings is split along the diagonal a-c. Where a ring shrinks to a
      // pole, one of the two triangles has no area and Triangle drops it.
      b.Triangle(a, bb, c);
      b.Triangle(a, c, d);
    }
}

}  // namespace

// Validation runs before anything is derived, so the normals and bounds are computed from indices
// known to be in range. Any failure throws an AssetError naming the file and the offending key.
void Mesh::OnAfterLoad() {
  const std::string& file = AssetPath();
  const std::size_t n = positions_.size();
  if (indices_.size() % 3 != 0)
    throw AssetError(file, "/indices",
                     "expected a multiple of 3 indices (whole triangles), found " + std::to_string(indices_.size()));
  for (std::size_t i = 0; i < indices_.size(); ++i)
    if (indices_[i] >= n)
      throw AssetError(
          file, "/indices/" + std::to_string(i),
          "index " + std::to_string(indices_[i]) + " is past the last of " + std::to_string(n) + " positions");
  // An empty array passes, since these three are optional. Otherwise the size must match exactly:
  // with 4 positions, 3 normals are rejected.
  auto checkSize = [&](std::size_t size, const char* key) {
    if (size != 0 && size != n)
      throw AssetError(file, std::string("/") + key,
                       "expected one entry per position (" + std::to_string(n) + "), found " + std::to_string(size));
  };
  checkSize(normals_.size(), "normals");
  checkSize(colors_.size(), "colors");
  checkSize(uvs_.size(), "uvs");
  if (normals_.empty()) RecalculateNormals();
  // The bounds are not among the fields read from the file, so they have to be computed here for
  // each loaded mesh.
  RecalculateBounds();
  Changed();
}

// Only the bounds follow the new positions. Normals, colours, uvs, indices and skin stay as they
// were, so a caller that changes the vertex count must replace them too.
void Mesh::SetPositions(std::vector<Vec3> positions) {
  positions_ = std::move(positions);
  RecalculateBounds();
  Changed();
}
void Mesh::SetNormals(std::vector<Vec3> normals) {
  normals_ = std::move(normals);
  Changed();
}
void Mesh::SetColors(std::vector<Color32> colors) {
  colors_ = std::move(colors);
  Changed();
}
// The array is sized to the positions present now. If more vertices are set later, the colour has
// to be applied again.
void Mesh::SetColor(Color32 color) {
  colors_.assign(positions_.size(), color);
  Changed();
}
void Mesh::SetUvs(std::vector<Vec2> uvs) {
  uvs_ = std::move(uvs);
  Changed();
}
void Mesh::SetIndices(std::vector<std::uint32_t> indices) {
  indices_ = std::move(indices);
  Changed();
}

// The skin is left alone, and the sizes are taken as given rather than checked. One call raises
// the version once, where separate setters would raise it for each array.
void Mesh::SetGeometry(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Color32> colors,
                       std::vector<Vec2> uvs, std::vector<std::uint32_t> indices) {
  positions_ = std::move(positions);
  normals_ = std::move(normals);
  colors_ = std::move(colors);
  uvs_ = std::move(uvs);
  indices_ = std::move(indices);
  RecalculateBounds();
  Changed();
}

void Mesh::SwapGeometry(std::vector<Vec3>& positions, std::vector<Vec3>& normals, std::vector<Color32>& colors,
                        std::vector<Vec2>& uvs, std::vector<std::uint32_t>& indices) {
  // Swapping exchanges buffers without copying elements. Afterwards the caller's vectors hold the
  // old geometry, so they must be cleared before being refilled.
  positions_.swap(positions);
  normals_.swap(normals);
  colors_.swap(colors);
  uvs_.swap(uvs);
  indices_.swap(indices);
  RecalculateBounds();
  Changed();
}

void Mesh::Clear() {
  // SetGeometry does not touch the skin, so it is emptied here first; otherwise bone weights would
  // remain for vertices that no longer exist.
  boneWeights_.clear();
  bindposes_.clear();
  SetGeometry({}, {}, {}, {}, {});
}

// Works on its own copies and stores them only at the end, so an exception leaves the mesh's
// previous skin and version untouched. Positions must be set beforehand, because the weight count
// is checked against them.
void Mesh::SetSkin(std::vector<BoneWeight> weights, std::vector<Matrix4x4> bindposes) {
  if (bindposes.size() > kMaxBones)
    throw std::invalid_argument("the skin has " + std::to_string(bindposes.size()) + " bones, more than the " +
                                std::to_string(kMaxBones) + " a mesh may have");
  if (!weights.empty() && weights.size() != positions_.size())
    throw std::invalid_argument("expected one bone weight per vertex (" + std::to_string(positions_.size()) +
                                "), found " + std::to_string(weights.size()));
  for (BoneWeight& w : weights) {
    float sum = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      // Negative or broken weights count as none.
      if (!(w.weights[k] > 0) || !std::isfinite(w.weights[k])) w.weights[k] = 0;
      // Unused slots are pointed at bone 0, so a stale index in a slot without weight is neither
      // rejected below nor kept as an out-of-range value.
      if (w.weights[k] == 0) w.bones[k] = 0;
      if (w.weights[k] > 0 && w.bones[k] >= bindposes.size())
        throw std::invalid_argument("bone " + std::to_string(w.bones[k]) + " has no bind pose (there are " +
                                    std::to_string(bindposes.size()) + ")");
      sum += w.weights[k];
    }
    // With no usable weight there is nothing to divide by, so the vertex is bound fully to bone 0,
    // which requires at least one bind pose.
    if (sum <= 0) {
      if (bindposes.empty()) throw std::invalid_argument("a skinned mesh needs at least one bind pose");
      w.weights = {1, 0, 0, 0};
      w.bones = {0, 0, 0, 0};
      continue;
    }
    // Scales the weights to sum to 1: {2, 1, 1, 0} has sum 4 and becomes {0.5, 0.25, 0.25, 0}.
    for (float& x : w.weights) x /= sum;
  }
  boneWeights_ = std::move(weights);
  bindposes_ = std::move(bindposes);
  Changed();
}

// Only triangles that share a vertex index are blended. Vertices duplicated at an edge, as in Box,
// get separate normals and the edge stays hard.
void Mesh::RecalculateNormals() {
  std::vector<Vec3> sums(positions_.size(), Vec3::Zero());
  // The bound i + 2 ignores one or two leftover indices, and the check below skips triangles that
  // point past the positions, because SetIndices accepts any list.
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a >= sums.size() || b >= sums.size() || c >= sums.size()) continue;
    // The cross product's length is twice the triangle's area: big faces weigh more.
    const Vec3 face = Vec3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    sums[a] += face;
    sums[b] += face;
    sums[c] += face;
  }
  // A vertex used by no triangle, or whose faces cancel out, has a zero sum that cannot be
  // normalized, so it gets the up direction and the normal keeps unit length.
  for (Vec3& s : sums) s = s.SqrMagnitude() > 0 ? s.Normalized() : Vec3::Up();
  normals_ = std::move(sums);
  Changed();
}

// Does not raise the version itself; the methods here that call it do so through Changed
// afterwards.
void Mesh::RecalculateBounds() {
  if (positions_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from the first position instead of zero keeps the origin out of the box when the mesh
  // lies away from it.
  Vec3 lo = positions_.front(), hi = positions_.front();
  for (const Vec3& p : positions_) {
    lo = Vec3::Min(lo, p);
    hi = Vec3::Max(hi, p);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

// Type and name are set here because CopyFrom transfers only geometry, skin, bounds and the
// dynamic flag.
std::unique_ptr<Mesh> Mesh::Clone() const {
  auto m = std::make_unique<Mesh>();
  m->SetType(&TypeOf<Mesh>());
  m->SetName(Name());
  m->CopyFrom(*this);
  return m;
}

void Mesh::CopyFrom(const Mesh& other) {
  if (&other == this) return;
  positions_ = other.positions_;
  normals_ = other.normals_;
  colors_ = other.colors_;
  uvs_ = other.uvs_;
  indices_ = other.indices_;
  boneWeights_ = other.boneWeights_;
  bindposes_ = other.bindposes_;
  bounds_ = other.bounds_;
  dynamic = other.dynamic;
  // The version is advanced, not copied from other: taking over its number could repeat one this
  // mesh already had, and an uploaded copy would then look current.
  Changed();
}

void Mesh::CopyPose(const Mesh& source, const std::vector<Vec3>& positions, const std::vector<Vec3>& normals) {
  positions_ = positions;
  normals_ = normals;
  // When a mesh is its own source, these arrays are already in place and only the pose changes.
  if (&source != this) {
    colors_ = source.colors_;
    uvs_ = source.uvs_;
    indices_ = source.indices_;
  }
  // The given positions are already posed, so the skin is removed and skinned() becomes false.
  boneWeights_.clear();
  bindposes_.clear();
  RecalculateBounds();
  Changed();
}

std::unique_ptr<Mesh> Mesh::Box(Vec3 size, Color32 color) {
  Builder b;
  // Half extents. For size {2, 4, 6}, h is {1, 2, 3}: the first face lies at z = -3, 2 wide and 4
  // high, while the faces at x = -1 and x = 1 run along z and so take h.z as their half width.
  const Vec3 h = size * 0.5f;
  // (normal, right, up) per face with Cross(right, up) == -normal.
  b.Quad({0, 0, -h.z}, Vec3::Back(), Vec3::Right(), Vec3::Up(), h.x, h.y);
  b.Quad({0, 0, h.z}, Vec3::Forward(), Vec3::Left(), Vec3::Up(), h.x, h.y);
  b.Quad({-h.x, 0, 0}, Vec3::Left(), Vec3::Back(), Vec3::Up(), h.z, h.y);
  b.Quad({h.x, 0, 0}, Vec3::Right(), Vec3::Forward(), Vec3::Up(), h.z, h.y);
  b.Quad({0, h.y, 0}, Vec3::Up(), Vec3::Right(), Vec3::Forward(), h.x, h.z);
  b.Quad({0, -h.y, 0}, Vec3::Down(), Vec3::Right(), Vec3::Back(), h.x, h.z);
  return b.Finish(color, "Box");
}

std::unique_ptr<Mesh> Mesh::Plane(Vec2 size, Color32 color) {
  Builder b;
  // The quad's up direction is Forward, so size.y is measured along z.
  b.Quad(Vec3::Zero(), Vec3::Up(), Vec3::Right(), Vec3::Forward(), size.x * 0.5f, size.y * 0.5f);
  return b.Finish(color, "Plane");
}

std::unique_ptr<Mesh> Mesh::Cylinder(float radius, float height, Color32 color, int segments) {
  if (segments < 3) segments = 3;
  Builder b;
  const float h = height * 0.5f;
  const std::uint32_t side = static_cast<std::uint32_t>(b.positions.size());
  // Side vertices come in pairs, bottom then top, hence the step of 2 per column below. The first
  // column is repeated at the end for the texture seam.
  for (int j = 0; j <= segments; ++j) {
    const float phi = 2.0f * Mathf::kPi * static_cast<float>(j) / static_cast<float>(segments);
    const Vec3 n{std::cos(phi), 0, std::sin(phi)};
    const float u = static_cast<float>(j) / static_cast<float>(segments);
    b.Vertex(n * radius + Vec3{0, -h, 0}, n, {u, 0});
    b.Vertex(n * radius + Vec3{0, h, 0}, n, {u, 1});
  }
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
    const std::uint32_t lo = side + j * 2, hi = lo + 1, lo2 = lo + 2, hi2 = lo + 3;
    b.Triangle(lo, hi, hi2);
    b.Triangle(lo, hi2, lo2);
  }
  // The caps get their own vertices, since their normals point along y while the side's point
  // outward. With 24 segments that makes 50 side vertices and 26 per cap, 102 in all.
  for (float y : {h, -h}) {
    const Vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
    const std::uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
      const float phi = 2.0f * Mathf::kPi * static_cast<float>(j) / static_cast<float>(segments);
      b.Vertex({std::cos(phi) * radius, y, std::sin(phi) * radius}, n,
               {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    // Both caps use the same corner order; Triangle turns it where the cap's normal demands it.
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j)
      b.Triangle(centre, centre + 1 + j, centre + 2 + j);
  }
  return b.Finish(color, "Cylinder");
}

std::unique_ptr<Mesh> Mesh::Sphere(float radius, Color32 color, int segments, int rings) {
  // Fewer than 3 segments or 2 rings would enclose no volume, so smaller values, zero and
  // negatives included, are raised.
  if (segments < 3) segments = 3;
  if (rings < 2) rings = 2;
  Builder b;
  std::vector<std::pair<float, float>> rows;
  for (int i = 0; i <= rings; ++i)
    rows.emplace_back(Mathf::kPi * static_cast<float>(i) / static_cast<float>(rings), 0.0f);
  Revolve(b, radius, segments, rows);
  return b.Finish(color, "Sphere");
}

std::unique_ptr<Mesh> Mesh::Capsule(float radius, float height, Color32 color, int segments) {
  if (segments < 3) segments = 3;
  // The distance from the centre to each cap's equator. Radius 0.5 and height 2 give 0.5, putting
  // the top at 0.5 + 0.5 = 1. A height below the diameter gives 0, and the shape becomes a sphere.
  const float lift = std::max(0.0f, height * 0.5f - radius);
  const int half = std::max(2, segments / 4);
  Builder b;
  // The equator appears twice, once per cap, and the band between the copies is the body.
  std::vector<std::pair<float, float>> rows;
  for (int i = 0; i <= half; ++i)
    rows.emplace_back(0.5f * Mathf::kPi * static_cast<float>(i) / static_cast<float>(half), lift);
  for (int i = 0; i <= half; ++i)
    rows.emplace_back(0.5f * Mathf::kPi + 0.5f * Mathf::kPi * static_cast<float>(i) / static_cast<float>(half), -lift);
  Revolve(b, radius, segments, rows);
  return b.Finish(color, "Capsule");
}

std::unique_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type, Vec3 size, Color32 color) {
  switch (type) {
    case PrimitiveType::Box:
      return Box(size, color);
    case PrimitiveType::Plane:
      return Plane({size.x, size.z}, color);
    case PrimitiveType::Cylinder:
      return Cylinder(size.x * 0.5f, size.y, color);
    case PrimitiveType::Sphere:
      return Sphere(size.x * 0.5f, color);
    case PrimitiveType::Capsule:
      return Capsule(size.x * 0.5f, size.y, color);
  }
  // Reached only by a value outside the enumeration, which is drawn as a box.
  return Box(size, color);
}

const Mesh* Mesh::SharedPrimitive(PrimitiveType type, Vec3 size) {
  using Key = std::tuple<int, float, float, float>;
  // Never destroyed: the meshes are engine objects, and the handle table they live in may be
  // gone by the time static storage is torn down at exit.
  static auto* cache = new std::map<Key, std::unique_ptr<Mesh>>();
  // All three sizes are in the key even where the shape ignores some: spheres of size (1, 1, 1)
  // and (1, 2, 1) are equal but cached separately. Colour is absent because the cache builds with
  // the default white.
  const Key key{static_cast<int>(type), size.x, size.y, size.z};
  auto it = cache->find(key);
  if (it == cache->end()) it = cache->emplace(key, CreatePrimitive(type, size)).first;
  return it->second.get();
}

// The match is exact and case-sensitive, so "box" yields nothing. A new primitive type must be
// added to this list as well as to PrimitiveName.
std::optional<PrimitiveType> Mesh::ParsePrimitive(std::string_view name) {
  for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Plane, PrimitiveType::Cylinder, PrimitiveType::Sphere,
                          PrimitiveType::Capsule})
    if (name == PrimitiveName(t)) return t;
  return std::nullopt;
}

const char* Mesh::PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box:
      return "Box";
    case PrimitiveType::Plane:
      return "Plane";
    case PrimitiveType::Cylinder:
      return "Cylinder";
    case PrimitiveType::Sphere:
      return "Sphere";
    case PrimitiveType::Capsule:
      return "Capsule";
  }
  return "?";
}

}  // namespace engine
