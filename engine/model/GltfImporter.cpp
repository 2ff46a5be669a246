// glTF import: tinygltf parses the file (no file system, no image decoding), then every
// accessor is checked against its buffer before its values are read and converted.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include "engine/model/GltfImporter.h"

// clang-format off
// tinygltf's writer needs <fstream> but does not include it without its file system code.
#include <fstream>
#include <tiny_gltf.h>
// clang-format on

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/assets/AssetError.h"
#include "engine/core/TypeDescriptor.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

/// Reads and checks the accessors of one parsed file, naming the file in every error.
class Reader {
 public:
  Reader(const std::string& file, const tinygltf::Model& model) : file_(file), model_(model) {}

  [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
    throw AssetError(file_, where, problem);
  }

  const tinygltf::Accessor& Accessor(int index, const std::string& where) const {
    if (index < 0 || static_cast<std::size_t>(index) >= model_.accessors.size())
      Fail(where, "accessor " + std::to_string(index) + " does not exist");
    return model_.accessors[static_cast<std::size_t>(index)];
  }

  /// The accessor's values as floats, components per element (normalised integers scaled to
  /// 0..1, plain integers as they are). Checks that every element lies inside its buffer.
  std::vector<float> Floats(int index, int type, std::size_t maxCount, const std::string& where) const {
    const tinygltf::Accessor& a = Accessor(index, where);
    const std::string at = "/accessors/" + std::to_string(index);
    if (a.type != type) Fail(at, "expected another element type for " + where);
    if (a.sparse.isSparse) Fail(at, "sparse accessors are not supported");
    if (a.count > maxCount)
      Fail(at,
           "holds " + std::to_string(a.count) + " elements, more than the " + std::to_string(maxCount) + " allowed");
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (components <= 0 || size <= 0) Fail(at, "unknown component or element type");
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model_.bufferViews.size())
      Fail(at, "buffer view " + std::to_string(a.bufferView) + " does not exist");
    const tinygltf::BufferView& view = model_.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model_.buffers.size())
      Fail(at, "its buffer view names buffer " + std::to_string(view.buffer) + ", which does not exist");
    const std::vector<unsigned char>& data = model_.buffers[static_cast<std::size_t>(view.buffer)].data;
    const std::size_t element = static_cast<std::size_t>(components) * static_cast<std::size_t>(size);
    const std::size_t stride = view.byteStride ? view.byteStride : element;
    if (stride < element || stride > 252) Fail(at, "bad byte stride " + std::to_string(stride));
    // Checked in order, so no sum below can wrap around.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
      Fail(at, "its buffer view lies outside its buffer");
    std::vector<float> out;
    if (a.count == 0) return out;
    if (a.byteOffset > view.byteLength || (a.count - 1) > (view.byteLength - a.byteOffset) / stride ||
        (a.count - 1) * stride + element > view.byteLength - a.byteOffset)
      Fail(at, "its elements run past the end of its buffer view");
    const unsigned char* base = data.data() + view.byteOffset + a.byteOffset;
    out.resize(a.count * static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < a.count; ++i)
      for (int c = 0; c < components; ++c) {
        const unsigned char* p = base + i * stride + static_cast<std::size_t>(c * size);
        out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] =
            Component(p, a.componentType, a.normalized);
      }
    return out;
  }

  /// A scalar accessor of unsigned integers (indices, joints).
  std::vector<std::uint32_t> Uints(int index, int type, std::size_t maxCount, const std::string& where) const {
    const tinygltf::Accessor& a = Accessor(index, where);
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      Fail("/accessors/" + std::to_string(index), "expected unsigned integers for " + where);
    if (a.normalized) Fail("/accessors/" + std::to_string(index), "expected plain integers for " + where);
    std::vector<float> values = Floats(index, type, maxCount, where);
    std::vector<std::uint32_t> out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = static_cast<std::uint32_t>(values[i]);
    return out;
  }

  static std::size_t Count(const tinygltf::Accessor& a) { return a.count; }

 private:
  static float Component(const unsigned char* p, int componentType, bool normalized) {
    switch (componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p, 4);
        return std::isfinite(f) ? f : 0.0f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalized ? static_cast<float>(*p) / 255.0f : static_cast<float>(*p);
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const float v = static_cast<float>(static_cast<signed char>(*p));
        return normalized ? std::max(v / 127.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? static_cast<float>(v) / 65535.0f : static_cast<float>(v);
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? std::max(static_cast<float>(v) / 32767.0f, -1.0f) : static_cast<float>(v);
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<float>(v);
      }
      default:
        return 0;
    }
  }

  const std::string& file_;
  const tinygltf::Model& model_;
};

/// glTF colours are linear; the engine's vertex colours are display (sRGB) values.
std::uint8_t LinearToDisplay(float linear) {
  if (!(linear > 0)) return 0;
  if (linear >= 1) return 255;
  const float s = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
  return static_cast<std::uint8_t>(std::lround(s * 255.0f));
}

struct BuiltMesh {
  std::unique_ptr<Mesh> mesh;
  std::vector<BoneWeight> weights;  // empty for a rigid mesh
};

/// Every primitive of one glTF mesh merged into one engine mesh, in the engine's axes.
BuiltMesh BuildMesh(const Reader& r, const tinygltf::Model& model, std::size_t meshIndex) {
  const tinygltf::Mesh& gm = model.meshes[meshIndex];
  const std::string at = "/meshes/" + std::to_string(meshIndex);
  std::vector<Vec3> positions, normals;
  std::vector<Color32> colors;
  std::vector<std::uint32_t> indices;
  std::vector<BoneWeight> weights;
  bool anyNormals = true, anySkin = false;
  for (std::size_t pi = 0; pi < gm.primitives.size(); ++pi) {
    const tinygltf::Primitive& p = gm.primitives[pi];
    const std::string pat = at + "/primitives/" + std::to_string(pi);
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
      r.Fail(pat + "/mode", "only triangle lists are supported, found mode " + std::to_string(p.mode));
    auto attr = [&](const char* name) {
      auto it = p.attributes.find(name);
      return it == p.attributes.end() ? -1 : it->second;
    };
    const int pos = attr("POSITION");
    if (pos < 0) r.Fail(pat + "/attributes", "the primitive has no POSITION");
    const std::size_t base = positions.size();
    const std::size_t room = GltfImporter::kMaxVerticesPerMesh - base;
    std::vector<float> pv = r.Floats(pos, TINYGLTF_TYPE_VEC3, room, "POSITION");
    const std::size_t n = pv.size() / 3;
    for (std::size_t i = 0; i < n; ++i) positions.push_back({-pv[3 * i], pv[3 * i + 1], pv[3 * i + 2]});
    if (const int nor = attr("NORMAL"); nor >= 0 && anyNormals) {
      std::vector<float> nv = r.Floats(nor, TINYGLTF_TYPE_VEC3, n, "NORMAL");
      if (nv.size() != 3 * n) r.Fail(pat + "/attributes/NORMAL", "expected one normal per position");
      for (std::size_t i = 0; i < n; ++i)
        normals.push_back(Vec3{-nv[3 * i], nv[3 * i + 1], nv[3 * i + 2]}.Normalized());
    } else {
      anyNormals = false;  // recomputed for the whole mesh below
    }
    // The material's base colour times the vertex colours.
    Color factor{1, 1, 1, 1};
    if (p.material >= 0) {
      if (static_cast<std::size_t>(p.material) >= model.materials.size())
        r.Fail(pat + "/material", "material " + std::to_string(p.material) + " does not exist");
      const std::vector<double>& f =
          model.materials[static_cast<std::size_t>(p.material)].pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4)
        factor = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                  static_cast<float>(f[3])};
    }
    std::vector<float> cv;
    int cc = 0;
    if (const int col = attr("COLOR_0"); col >= 0) {
      const tinygltf::Accessor& a = r.Accessor(col, "COLOR_0");
      cc = a.type == TINYGLTF_TYPE_VEC4 ? 4 : 3;
      cv = r.Floats(col, cc == 4 ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, n, "COLOR_0");
      if (cv.size() != static_cast<std::size_t>(cc) * n)
        r.Fail(pat + "/attributes/COLOR_0", "expected one colour per position");
    }
    for (std::size_t i = 0; i < n; ++i) {
      Color c = factor;
      if (cc) {
        c.r *= cv[i * static_cast<std::size_t>(cc)];
        c.g *= cv[i * static_cast<std::size_t>(cc) + 1];
        c.b *= cv[i * static_cast<std::size_t>(cc) + 2];
        if (cc == 4) c.a *= cv[i * 4 + 3];
      }
      colors.push_back({LinearToDisplay(c.r), LinearToDisplay(c.g), LinearToDisplay(c.b),
                        static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(c.a) * 255.0f))});
    }
    // Skin: four joints and weights per vertex.
    const int joints = attr("JOINTS_0"), wts = attr("WEIGHTS_0");
    if ((joints >= 0) != (wts >= 0)) r.Fail(pat + "/attributes", "JOINTS_0 and WEIGHTS_0 come together");
    if (joints >= 0) {
      std::vector<std::uint32_t> jv = r.Uints(joints, TINYGLTF_TYPE_VEC4, n, "JOINTS_0");
      std::vector<float> wv = r.Floats(wts, TINYGLTF_TYPE_VEC4, n, "WEIGHTS_0");
      if (jv.size() != 4 * n || wv.size() != 4 * n)
        r.Fail(pat + "/attributes", "expected one set of joints and weights per position");
      if (!anySkin) weights.resize(base);  // earlier primitives without a skin follow bone 0
      anySkin = true;
      for (std::size_t i = 0; i < n; ++i) {
        BoneWeight w;
        for (std::size_t k = 0; k < 4; ++k) {
          if (jv[4 * i + k] > 0xffff) r.Fail(pat + "/attributes/JOINTS_0", "joint index out of range");
          w.bones[k] = static_cast<std::uint16_t>(jv[4 * i + k]);
          w.weights[k] = wv[4 * i + k];
        }
        weights.push_back(w);
      }
    } else if (anySkin) {
      weights.resize(positions.size());
    }
    // Indices, each corner's order reversed for the mirrored axes.
    std::vector<std::uint32_t> iv;
    if (p.indices >= 0) {
      iv = r.Uints(p.indices, TINYGLTF_TYPE_SCALAR, GltfImporter::kMaxIndicesPerMesh - indices.size(), "indices");
    } else {
      iv.resize(n);
      for (std::size_t i = 0; i < n; ++i) iv[i] = static_cast<std::uint32_t>(i);
    }
    if (iv.size() % 3 != 0)
      r.Fail(pat + "/indices", "expected whole triangles, found " + std::to_string(iv.size()) + " indices");
    if (indices.size() + iv.size() > GltfImporter::kMaxIndicesPerMesh)
      r.Fail(pat + "/indices",
             "the mesh has more than " + std::to_string(GltfImporter::kMaxIndicesPerMesh) + " indices");
    for (std::size_t i = 0; i < iv.size(); i += 3) {
      for (std::size_t k = 0; k < 3; ++k)
        if (iv[i + k] >= n)
          r.Fail(pat + "/indices",
                 "index " + std::to_string(iv[i + k]) + " is past the last of " + std::to_string(n) + " positions");
      indices.push_back(static_cast<std::uint32_t>(base) + iv[i]);
      indices.push_back(static_cast<std::uint32_t>(base) + iv[i + 2]);
      indices.push_back(static_cast<std::uint32_t>(base) + iv[i + 1]);
    }
  }
  if (!anyNormals) normals.clear();
  auto mesh = std::make_unique<Mesh>();
  mesh->SetType(&TypeOf<Mesh>());
  mesh->SetName(gm.name.empty() ? "mesh" + std::to_string(meshIndex) : gm.name);
  mesh->SetGeometry(std::move(positions), std::move(normals), std::move(colors), {}, std::move(indices));
  if (mesh->normals().empty()) mesh->RecalculateNormals();
  return {std::move(mesh), anySkin ? std::move(weights) : std::vector<BoneWeight>{}};
}

}  // namespace

ImportedFile GltfImporter::Import(const std::string& path, const std::string& bytes) {
  tinygltf::TinyGLTF loader;
  // Textures are not used (meshes are vertex-coloured): images are skipped, not decoded.
  loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                           void*) { return true; },
                        nullptr);
  tinygltf::Model model;
  std::string err, warn;
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  const bool ok =
      binary
          ? loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<unsigned int>(bytes.size()), "")
          : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), "");
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
    throw AssetError(path, "", "not a readable glTF file: " + (err.empty() ? std::string("unknown error") : err));
  }
  Reader r(path, model);
  if (model.meshes.size() > kMaxMeshes) r.Fail("/meshes", "more than " + std::to_string(kMaxMeshes) + " meshes");
  if (model.nodes.size() > kMaxNodes) r.Fail("/nodes", "more than " + std::to_string(kMaxNodes) + " nodes");
  if (model.animations.size() > kMaxAnimations)
    r.Fail("/animations", "more than " + std::to_string(kMaxAnimations) + " animations");

  ImportedFile out;
  for (std::size_t i = 0; i < model.meshes.size(); ++i) {
    BuiltMesh built = BuildMesh(r, model, i);
    Mesh* mesh = built.mesh.get();
    mesh->SetAssetPath(path);
    out.names.emplace_back(mesh->Name(), mesh);
    out.assets.push_back(std::move(built.mesh));
  }
  return out;
}

}  // namespace engine
