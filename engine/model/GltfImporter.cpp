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

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDescriptor.h"
#include "engine/math/Mathf.h"
#include "engine/model/Model.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

/// Reads and checks the accessors of one parsed file, naming the file in every error.
class Reader {
 public:
  // The file name and the model are held by reference, so both must outlive the Reader;
  // ImportChecked keeps them alive until it returns.
  Reader(const std::string& file, const tinygltf::Model& model) : file_(file), model_(model) {}

  // The place is written as a path into the glTF JSON, such as "/accessors/3/sparse". Fail does
  // not return, so code after a failed check may rely on the checked condition.
  [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
    throw AssetError(file_, where, problem);
  }

  // The index is signed because a reference absent from the file arrives as -1. Testing for a
  // negative value first keeps the cast to std::size_t from turning it into a huge number.
  const tinygltf::Accessor& Accessor(int index, const std::string& where) const {
    if (index < 0 || static_cast<std::size_t>(index) >= model_.accessors.size())
      Fail(where, "accessor " + std::to_string(index) + " does not exist");
    return model_.accessors[static_cast<std::size_t>(index)];
  }

  /// The accessor's values as floats, components per element (normalised integers scaled to
  /// 0..1 or -1..1, plain integers as they are). Every element is checked to lie inside its
  /// buffer; an accessor without a buffer view reads as zeros, sparse values replace those.
  std::vector<float> Floats(int index, int type, std::size_t maxCount, const std::string& where) const {
    // FloatOf is passed as the converter, so the checks and the stride handling in Read are shared
    // with Uints and only the decoding of one component differs.
    return Read<float>(index, type, maxCount, where, &FloatOf);
  }

  /// An accessor of unsigned integers (indices, joints), read as integers.
  std::vector<std::uint32_t> Uints(int index, int type, std::size_t maxCount, const std::string& where) const {
    // The component type is checked before Read because UintOf answers 0 for a type it does not
    // know, which would turn a wrong accessor into a run of zero indices instead of an error.
    const tinygltf::Accessor& a = Accessor(index, where);
    if (!IsUnsigned(a.componentType))
      Fail("/accessors/" + std::to_string(index), "expected unsigned integers for " + where);
    if (a.normalized) Fail("/accessors/" + std::to_string(index), "expected plain integers for " + where);
    return Read<std::uint32_t>(index, type, maxCount, where, [](const unsigned char* p, int componentType, bool) {
      return UintOf(p, componentType);
    });
  }

  /// Fails unless the accessor's component type is one of allowed (normalised or plain as
  /// given), the types glTF and KHR_mesh_quantization permit for its use.
  struct Encoding {
    int componentType;
    bool normalized;
  };
  // Component type and normalised flag must match as a pair: unsigned bytes pass for COLOR_0 when
  // normalised and fail when plain. Floats accepts any type FloatOf can decode, so callers use
  // this where glTF is stricter.
  void RequireEncoding(int index, const std::string& where, std::initializer_list<Encoding> allowed) const {
    const tinygltf::Accessor& a = Accessor(index, where);
    for (const Encoding& e : allowed)
      if (e.componentType == a.componentType && e.normalized == a.normalized) return;
    Fail("/accessors/" + std::to_string(index), "the component type " + std::to_string(a.componentType) +
                                                    (a.normalized ? " (normalized)" : "") + " is not allowed for " +
                                                    where);
  }

 private:
  static bool IsUnsigned(int componentType) {
    return componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
           componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
           componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
  }

  /// Where count elements of element bytes, stride apart, start in a buffer view, after
  /// checking that all of them lie inside it and the view inside its buffer.
  const unsigned char* Locate(int viewIndex, std::size_t byteOffset, std::size_t count, std::size_t element,
                              std::size_t stride, const std::string& at) const {
    // View and buffer indices are tested before either list is touched. Accessor data, sparse
    // indices and sparse values all come through here, each passing its own place for the error
    // text.
    if (viewIndex < 0 || static_cast<std::size_t>(viewIndex) >= model_.bufferViews.size())
      Fail(at, "buffer view " + std::to_string(viewIndex) + " does not exist");
    const tinygltf::BufferView& view = model_.bufferViews[static_cast<std::size_t>(viewIndex)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model_.buffers.size())
      Fail(at, "its buffer view names buffer " + std::to_string(view.buffer) + ", which does not exist");
    const std::vector<unsigned char>& data = model_.buffers[static_cast<std::size_t>(view.buffer)].data;
    // Checked in order, so no sum below can wrap around.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
      Fail(at, "its buffer view lies outside its buffer");
    // With no elements there is nothing to point at, and count - 1 below would wrap around.
    // Callers loop count times, so they do not dereference the null pointer.
    if (count == 0) return nullptr;
    // The last element needs only its own bytes, not a full stride. With 36 bytes left, a stride
    // of 12 and elements of 12, three fit (2 * 12 + 12 = 36) and a fourth fails (48). The division
    // is tested first so that a huge count cannot wrap the multiplication that follows it.
    if (byteOffset > view.byteLength || (count - 1) > (view.byteLength - byteOffset) / stride ||
        (count - 1) * stride + element > view.byteLength - byteOffset)
      Fail(at, "its elements run past the end of its buffer view");
    return data.data() + view.byteOffset + byteOffset;
  }

  // Reads an accessor in two layers: a dense pass over its buffer view, if it has one, then the
  // sparse replacements on top. The result is flat, with component c of element i at i *
  // components + c, and its size is the accessor's count times the components, which callers use
  // to compare counts.
  template <class T, class Convert>
  std::vector<T> Read(int index, int type, std::size_t maxCount, const std::string& where, Convert convert) const {
    const tinygltf::Accessor& a = Accessor(index, where);
    const std::string at = "/accessors/" + std::to_string(index);
    if (a.type != type) Fail(at, "expected another element type for " + where);
    // This limit must come before the allocation below. An accessor without a buffer view needs no
    // data behind its count, so the bounds checks in Locate would not stop an enormous one.
    if (a.count > maxCount)
      Fail(at,
           "holds " + std::to_string(a.count) + " elements, more than the " + std::to_string(maxCount) + " allowed");
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    // Both sizes must be positive before they are cast and multiplied. A VEC3 of unsigned shorts
    // gives 3 components of 2 bytes, so an element of 6 bytes.
    if (components <= 0 || size <= 0) Fail(at, "unknown component or element type");
    const std::size_t perElement = static_cast<std::size_t>(components);
    const std::size_t element = perElement * static_cast<std::size_t>(size);
    std::vector<T> out(a.count * perElement, T{});
    // Shared by the dense and the sparse pass. The source pointer and the target index are
    // separate because a sparse value's position in its own list differs from the element it
    // replaces.
    auto readElement = [&](const unsigned char* p, std::size_t i) {
      for (std::size_t c = 0; c < perElement; ++c)
        out[i * perElement + c] = convert(p + c * static_cast<std::size_t>(size), a.componentType, a.normalized);
    };
    // Without a buffer view every element is zero (until sparse values replace some).
    if (a.bufferView >= 0) {
      // A view index past the end leaves view null here and the stride at the packed size; Locate
      // then refuses the index with a proper message.
      const tinygltf::BufferView* view = a.bufferView < static_cast<int>(model_.bufferViews.size())
                                             ? &model_.bufferViews[static_cast<std::size_t>(a.bufferView)]
                                             : nullptr;
      // A byteStride of 0 means the elements are packed, so the stride becomes the element size. A
      // stride below that would make elements overlap, and 252 is the largest that glTF allows.
      const std::size_t stride = view && view->byteStride ? view->byteStride : element;
      if (stride < element || stride > 252) Fail(at, "bad byte stride " + std::to_string(stride));
      const unsigned char* base = Locate(a.bufferView, a.byteOffset, a.count, element, stride, at);
      for (std::size_t i = 0; i < a.count; ++i) readElement(base + i * stride, i);
    }
    if (a.sparse.isSparse) {
      const std::string sat = at + "/sparse";
      if (a.sparse.count < 0 || static_cast<std::size_t>(a.sparse.count) > a.count)
        Fail(sat, "holds more replaced elements than the accessor has");
      const auto n = static_cast<std::size_t>(a.sparse.count);
      const int indexType = a.sparse.indices.componentType;
      // Checked before the size is looked up and before UintOf is used, since that would read an
      // unsupported type as index 0.
      if (!IsUnsigned(indexType)) Fail(sat + "/indices", "expected unsigned integer indices");
      const auto indexSize =
          static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(indexType)));
      const unsigned char* indices =
          Locate(a.sparse.indices.bufferView, static_cast<std::size_t>(std::max(a.sparse.indices.byteOffset, 0)), n,
                 indexSize, indexSize, sat + "/indices");
      const unsigned char* values =
          Locate(a.sparse.values.bufferView, static_cast<std::size_t>(std::max(a.sparse.values.byteOffset, 0)), n,
                 element, element, sat + "/values");
      std::uint32_t previous = 0;
      for (std::size_t k = 0; k < n; ++k) {
        // Indices must rise strictly, so 2, 5, 5 fails at the third. The test against previous is
        // skipped for the first one, because index 0 is valid there and would not be greater than
        // the initial 0.
        const std::uint32_t i = UintOf(indices + k * indexSize, indexType);
        if (i >= a.count || (k > 0 && i <= previous))
          Fail(sat + "/indices",
               "the indices must rise and stay below the accessor's " + std::to_string(a.count) + " elements");
        previous = i;
        readElement(values + k * element, i);
      }
    }
    return out;
  }

  // Values are copied with memcpy because a pointer into the buffer need not be aligned for a 16
  // or 32 bit read. The bytes are taken in the machine's own order, which matches glTF's on
  // little-endian hardware.
  static std::uint32_t UintOf(const unsigned char* p, int componentType) {
    switch (componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return *p;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
      default:
        return 0;
    }
  }

  static float FloatOf(const unsigned char* p, int componentType, bool normalized) {
    switch (componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p, 4);
        // Infinities and NaN become 0 here, so that later arithmetic and comparisons, such as the
        // one on key times, start from finite numbers.
        return std::isfinite(f) ? f : 0.0f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalized ? static_cast<float>(*p) / 255.0f : static_cast<float>(*p);
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const float v = static_cast<float>(static_cast<signed char>(*p));
        // The signed range has one more negative value than positive ones: -128 / 127 is about
        // -1.008, so the result is clamped to -1. The 16 bit case below does the same for -32768.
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
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        // Only indices and joints are unsigned ints, and those are read as integers.
        return static_cast<float>(UintOf(p, componentType));
      default:
        return 0;
    }
  }

  const std::string& file_;
  const tinygltf::Model& model_;
};

/// glTF colours are linear; the engine's vertex colours are display (sRGB) values.
std::uint8_t LinearToDisplay(float linear) {
  // Written as a negated comparison so that NaN also ends up as 0. With the next line it confines
  // the input to between 0 and 1, which keeps the result within a byte.
  if (!(linear > 0)) return 0;
  if (linear >= 1) return 255;
  // The sRGB curve: a straight line near black, a power curve above it. Linear 0.002 gives 0.0258
  // and is stored as 7; linear 0.5 gives about 0.735 and is stored as 188.
  const float s = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
  return static_cast<std::uint8_t>(std::lround(s * 255.0f));
}

struct BuiltMesh {
  std::unique_ptr<Mesh> mesh;
  std::vector<BoneWeight> weights;  // empty for a rigid mesh
};

constexpr int kByte = TINYGLTF_COMPONENT_TYPE_BYTE, kUbyte = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
              kShort = TINYGLTF_COMPONENT_TYPE_SHORT, kUshort = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
              kFloat = TINYGLTF_COMPONENT_TYPE_FLOAT;

/// Every primitive of one glTF mesh merged into one engine mesh, in the engine's axes, with
/// placement (glTF axes) applied to its vertices: the transform of the node that shows it,
/// which for quantized files (KHR_mesh_quantization) turns the stored integers into real units.
BuiltMesh BuildMesh(const Reader& r, const tinygltf::Model& model, std::size_t meshIndex, const Matrix4x4& placement) {
  // The determinant answers two questions: whether the placement can be inverted for the normals,
  // and, by its sign, whether it mirrors the mesh and so turns its triangles over.
  const float determinant = placement.Determinant();
  // Normals follow the inverse transpose; a placement that flattens the mesh leaves them be.
  const Matrix4x4 normalPlacement =
      std::fabs(determinant) > 1e-30f ? placement.Inverse().Transpose() : Matrix4x4::Identity();
  const bool flips = determinant < 0;
  const tinygltf::Mesh& gm = model.meshes[meshIndex];
  const std::string at = "/meshes/" + std::to_string(meshIndex);
  std::vector<Vec3> positions, normals;
  std::vector<Color32> colors;
  std::vector<std::uint32_t> indices;
  std::vector<BoneWeight> weights;
  // The two flags describe the merged mesh, not one primitive. A single primitive without normals
  // drops them for the whole mesh, while a single skinned one gives every vertex a weight entry.
  bool anyNormals = true, anySkin = false;
  for (std::size_t pi = 0; pi < gm.primitives.size(); ++pi) {
    const tinygltf::Primitive& p = gm.primitives[pi];
    const std::string pat = at + "/primitives/" + std::to_string(pi);
    // A mode of -1 means that none was set, which counts as triangles, glTF's default.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
      r.Fail(pat + "/mode", "only triangle lists are supported, found mode " + std::to_string(p.mode));
    auto attr = [&](const char* name) {
      auto it = p.attributes.find(name);
      return it == p.attributes.end() ? -1 : it->second;
    };
    const int pos = attr("POSITION");
    if (pos < 0) r.Fail(pat + "/attributes", "the primitive has no POSITION");
    // The number of vertices merged so far. This primitive's indices count from its own first
    // vertex, so base is added to them below. Because each read is limited to the room left, base
    // cannot exceed the maximum and the subtraction cannot wrap.
    const std::size_t base = positions.size();
    const std::size_t room = GltfImporter::kMaxVerticesPerMesh - base;
    // Floats, or with KHR_mesh_quantization integers of 8 or 16 bits, normalised or not.
    r.RequireEncoding(pos, "POSITION",
                      {{kFloat, false},
                       {kByte, false},
                       {kByte, true},
                       {kUbyte, false},
                       {kUbyte, true},
                       {kShort, false},
                       {kShort, true},
                       {kUshort, false},
                       {kUshort, true}});
    std::vector<float> pv = r.Floats(pos, TINYGLTF_TYPE_VEC3, room, "POSITION");
    const std::size_t n = pv.size() / 3;
    for (std::size_t i = 0; i < n; ++i) {
      // The placement is applied in glTF's axes and x is negated afterwards; the other way round,
      // the node's transform would act on mirrored points. Inside this loop p is the point and
      // hides the primitive of the same name.
      const Vec3 p = placement.MultiplyPoint3x4({pv[3 * i], pv[3 * i + 1], pv[3 * i + 2]});
      positions.push_back({-p.x, p.y, p.z});
    }
    if (const int nor = attr("NORMAL"); nor >= 0 && anyNormals) {
      r.RequireEncoding(nor, "NORMAL", {{kFloat, false}, {kByte, true}, {kShort, true}});
      std::vector<float> nv = r.Floats(nor, TINYGLTF_TYPE_VEC3, n, "NORMAL");
      // Read has already refused more than n normals, so this catches fewer. Without it the loop
      // below would read past the end of nv.
      if (nv.size() != 3 * n) r.Fail(pat + "/attributes/NORMAL", "expected one normal per position");
      for (std::size_t i = 0; i < n; ++i) {
        const Vec3 d = normalPlacement.MultiplyVector({nv[3 * i], nv[3 * i + 1], nv[3 * i + 2]});
        // The inverse transpose does not preserve length when the placement scales, so the
        // direction is normalised again after the transform and the mirror.
        normals.push_back(Vec3{-d.x, d.y, d.z}.Normalized());
      }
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
      // A colour that does not have four entries is ignored and the factor stays white, which
      // leaves the vertex colours as they are.
      if (f.size() == 4)
        factor = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                  static_cast<float>(f[3])};
    }
    std::vector<float> cv;
    int cc = 0;
    if (const int col = attr("COLOR_0"); col >= 0) {
      const tinygltf::Accessor& a = r.Accessor(col, "COLOR_0");
      // Colours may have three or four components. Any type other than VEC4 is treated as VEC3
      // here, and Floats refuses it if it is not that either.
      cc = a.type == TINYGLTF_TYPE_VEC4 ? 4 : 3;
      r.RequireEncoding(col, "COLOR_0", {{kFloat, false}, {kUbyte, true}, {kUshort, true}});
      cv = r.Floats(col, cc == 4 ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, n, "COLOR_0");
      if (cv.size() != static_cast<std::size_t>(cc) * n)
        r.Fail(pat + "/attributes/COLOR_0", "expected one colour per position");
    }
    for (std::size_t i = 0; i < n; ++i) {
      Color c = factor;
      // Without COLOR_0, cc stays 0 and the vertex takes the material's colour alone. The product
      // is formed while both are linear and converted to display values only afterwards.
      if (cc) {
        c.r *= cv[i * static_cast<std::size_t>(cc)];
        c.g *= cv[i * static_cast<std::size_t>(cc) + 1];
        c.b *= cv[i * static_cast<std::size_t>(cc) + 2];
        if (cc == 4) c.a *= cv[i * 4 + 3];
      }
      // LinearToDisplay limits the colour channels itself. Alpha is not a colour, so it is clamped
      // and scaled without the curve: 0.5 becomes 128.
      colors.push_back({LinearToDisplay(c.r), LinearToDisplay(c.g), LinearToDisplay(c.b),
                        static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(c.a) * 255.0f))});
    }
    // Skin: four joints and weights per vertex.
    const int joints = attr("JOINTS_0"), wts = attr("WEIGHTS_0");
    if ((joints >= 0) != (wts >= 0)) r.Fail(pat + "/attributes", "JOINTS_0 and WEIGHTS_0 come together");
    if (joints >= 0) {
      std::vector<std::uint32_t> jv = r.Uints(joints, TINYGLTF_TYPE_VEC4, n, "JOINTS_0");
      r.RequireEncoding(wts, "WEIGHTS_0", {{kFloat, false}, {kUbyte, true}, {kUshort, true}});
      std::vector<float> wv = r.Floats(wts, TINYGLTF_TYPE_VEC4, n, "WEIGHTS_0");
      if (jv.size() != 4 * n || wv.size() != 4 * n)
        r.Fail(pat + "/attributes", "expected one set of joints and weights per position");
      // Vertices already merged get default weights, so that entry i keeps describing vertex i. If
      // the first primitive has 100 vertices and no skin, the second one's weights then start at
      // 100.
      if (!anySkin) weights.resize(base);  // earlier primitives without a skin follow bone 0
      anySkin = true;
      for (std::size_t i = 0; i < n; ++i) {
        BoneWeight w;
        for (std::size_t k = 0; k < 4; ++k) {
          // Uints can deliver 32 bit values, but a bone index is stored in 16 bits, so a larger
          // one is refused before the cast would cut it down to some other joint.
          if (jv[4 * i + k] > 0xffff) r.Fail(pat + "/attributes/JOINTS_0", "joint index out of range");
          w.bones[k] = static_cast<std::uint16_t>(jv[4 * i + k]);
          w.weights[k] = wv[4 * i + k];
        }
        weights.push_back(w);
      }
    } else if (anySkin) {
      // An unskinned primitive after a skinned one is padded with default weights in the same way,
      // which keeps the weights as long as the positions.
      weights.resize(positions.size());
    }
    // Indices, each corner's order reversed for the mirrored axes.
    std::vector<std::uint32_t> iv;
    if (p.indices >= 0) {
      iv = r.Uints(p.indices, TINYGLTF_TYPE_SCALAR, GltfImporter::kMaxIndicesPerMesh - indices.size(), "indices");
    } else {
      // A primitive without indices uses its vertices in order, three to a triangle. The numbers
      // it gets then go through the same checks as indices read from the file.
      iv.resize(n);
      for (std::size_t i = 0; i < n; ++i) iv[i] = static_cast<std::uint32_t>(i);
    }
    if (iv.size() % 3 != 0)
      r.Fail(pat + "/indices", "expected whole triangles, found " + std::to_string(iv.size()) + " indices");
    // Indices read from an accessor were limited by the room passed to Uints; this check is for
    // the generated ones, which were limited only by the number of vertices.
    if (indices.size() + iv.size() > GltfImporter::kMaxIndicesPerMesh)
      r.Fail(pat + "/indices",
             "the mesh has more than " + std::to_string(GltfImporter::kMaxIndicesPerMesh) + " indices");
    // Indices are compared with this primitive's own n before base is added, so a primitive cannot
    // reach into another one's vertices.
    for (std::size_t i = 0; i < iv.size(); i += 3) {
      for (std::size_t k = 0; k < 3; ++k)
        if (iv[i + k] >= n)
          r.Fail(pat + "/indices",
                 "index " + std::to_string(iv[i + k]) + " is past the last of " + std::to_string(n) + " positions");
      // The mirror reverses the corners; a placement that mirrors too turns them back.
      indices.push_back(static_cast<std::uint32_t>(base) + iv[i]);
      // With a base of 100, the corners 0, 1, 2 are stored as 100, 102, 101. If the placement
      // mirrors as well, the two reversals cancel out and they stay 100, 101, 102.
      indices.push_back(static_cast<std::uint32_t>(base) + iv[flips ? i + 1 : i + 2]);
      indices.push_back(static_cast<std::uint32_t>(base) + iv[flips ? i + 2 : i + 1]);
    }
  }
  // When one primitive had no normals the list covers only some of the vertices, so it is thrown
  // away whole. The empty list is what triggers the recalculation further down.
  if (!anyNormals) normals.clear();
  auto mesh = std::make_unique<Mesh>();
  mesh->SetType(&TypeOf<Mesh>());
  mesh->SetName(gm.name.empty() ? "mesh" + std::to_string(meshIndex) : gm.name);
  mesh->SetGeometry(std::move(positions), std::move(normals), std::move(colors), {}, std::move(indices));
  if (mesh->normals().empty()) mesh->RecalculateNormals();
  // A rigid mesh returns an empty weight list, and ImportChecked relies on that to refuse a node
  // that puts a skin on a mesh without joints.
  return {std::move(mesh), anySkin ? std::move(weights) : std::vector<BoneWeight>{}};
}

// The mirror in x: positions and directions negate x, rotations keep x and w and negate y
// and z, matrices negate the elements where exactly one of row and column is x.
Vec3 Mirror(Vec3 v) { return {-v.x, v.y, v.z}; }
Quat Mirror(Quat q) { return {q.x, -q.y, -q.z, q.w}; }
// This equals the x mirror applied on both sides of the matrix. The element at row 0, column 0 is
// negated twice and stays; the x translation at row 0, column 3 is negated once.
Matrix4x4 Mirror(const Matrix4x4& m) {
  Matrix4x4 out = m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if ((r == 0) != (c == 0)) out(r, c) = -m(r, c);
  return out;
}

/// A node's local placement, from its matrix or its translation, rotation and scale.
void NodePlacement(const Reader& r, const tinygltf::Node& n, std::size_t index, ModelNode& out) {
  if (n.matrix.size() == 16) {
    Matrix4x4 m;
    // glTF lists a matrix column by column, and the values are copied in that order. The accessors
    // must therefore find the translation in column 3, as the code below expects.
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
    // Translation, then the columns' lengths as the scale and what is left as the rotation.
    const Vec3 c0{m(0, 0), m(1, 0), m(2, 0)}, c1{m(0, 1), m(1, 1), m(2, 1)}, c2{m(0, 2), m(1, 2), m(2, 2)};
    const Vec3 s{c0.Magnitude(), c1.Magnitude(), c2.Magnitude()};
    // The lengths are divided by below, so a column of length zero has to be refused. The negated
    // form also catches NaN.
    if (!(s.x > 0 && s.y > 0 && s.z > 0))
      r.Fail("/nodes/" + std::to_string(index) + "/matrix", "the matrix is degenerate");
    Matrix4x4 rot = Matrix4x4::Identity();
    for (int row = 0; row < 3; ++row) {
      rot(row, 0) = m(row, 0) / s.x;
      rot(row, 1) = m(row, 1) / s.y;
      rot(row, 2) = m(row, 2) / s.z;
    }
    out.position = Mirror(Vec3{m(0, 3), m(1, 3), m(2, 3)});
    // The rotation is rebuilt from where the matrix sends the forward and up directions, still in
    // glTF's axes, and mirrored only then. The scale needs no mirroring, since flipping x does not
    // change a length along an axis.
    out.rotation = Mirror(Quat::LookRotation(rot.MultiplyVector(Vec3::Forward()), rot.MultiplyVector(Vec3::Up())));
    out.scale = s;
    return;
  }
  // Parts missing from the node leave the matching field of out at its default, so out should
  // arrive newly made.
  if (n.translation.size() == 3)
    out.position = Mirror(Vec3{static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                               static_cast<float>(n.translation[2])});
  if (n.rotation.size() == 4)
    out.rotation = Mirror(Quat{static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                               static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])}
                              .Normalized());
  if (n.scale.size() == 3)
    out.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
}

/// Keyframes of one component of a sampler's output, tangents per second as the curve wants.
AnimationCurve ChannelCurve(const std::vector<float>& times, const std::vector<float>& values, std::size_t stride,
                            std::size_t component, const std::string& interpolation) {
  // Expects times to rise strictly and values to hold one entry per key, or three for cubic
  // splines. ImportChecked verifies both before it calls this for each component.
  const bool cubic = interpolation == "CUBICSPLINE";
  const std::size_t n = times.size();
  // Cubic splines store (in-tangent, value, out-tangent) per key.
  auto value = [&](std::size_t k, std::size_t part) {
    // Finds one number in the flat output. For a cubic translation, the x value of key 2 is entry
    // (3 * 2 + 1) * 3 + 0 = 21.
    return values[(cubic ? (3 * k + part) : k) * stride + component];
  };
  std::vector<Keyframe> keys(n);
  for (std::size_t k = 0; k < n; ++k) {
    keys[k].time = times[k];
    keys[k].value = value(k, cubic ? 1 : 0);
  }
  // Tangents take a second pass because a linear key's outgoing slope needs the value of the key
  // after it, which the first pass has by then filled in.
  for (std::size_t k = 0; k < n; ++k) {
    if (cubic) {
      keys[k].inTangent = value(k, 0);
      keys[k].outTangent = value(k, 2);
    } else if (interpolation == "STEP") {
      keys[k].inTangent = keys[k].outTangent = std::numeric_limits<float>::infinity();
    } else {
      // Linear: each side's tangent is the slope of its segment, which Hermite draws straight.
      if (k > 0) keys[k].inTangent = (keys[k].value - keys[k - 1].value) / (keys[k].time - keys[k - 1].time);
      // Values 2 and 6 at times 1 and 3 give a slope of 2 per second on both sides of that
      // segment. The first key's incoming and the last key's outgoing tangent have no segment and
      // keep their defaults.
      if (k + 1 < n) keys[k].outTangent = (keys[k + 1].value - keys[k].value) / (keys[k + 1].time - keys[k].time);
    }
  }
  AnimationCurve curve;
  curve.keys = std::move(keys);
  return curve;
}

/// The extensions the importer implements; a file that requires any other is refused.
constexpr const char* kImplementedExtensions[] = {"KHR_mesh_quantization"};

/// Checks what tinygltf would read wrongly, mis-describe or fail on with an exception: the
/// JSON itself (depth, numbers, duplicate keys), glTF 1.0, required extensions, empty
/// buffers and buffers in outside files.
void CheckDocument(const std::string& path, const std::string& bytes, bool binary) {
  std::string text;
  if (binary) {
    // A GLB file starts with a 12 byte header whose version is at byte 4. The first chunk follows,
    // with its length at byte 12, its type at byte 16 and the JSON from byte 20. Both numbers stay
    // 0 when the file is too short to hold them.
    std::uint32_t version = 0, jsonLength = 0;
    if (bytes.size() >= 8) std::memcpy(&version, bytes.data() + 4, 4);
    if (version == 1) throw AssetError(path, "", "the file is glTF 1.0; the importer reads glTF 2.0");
    if (bytes.size() < 20) return;  // tinygltf names what is wrong with the header
    std::memcpy(&jsonLength, bytes.data() + 12, 4);
    // Compared with what is left after the 20 bytes, since adding to the stored length could wrap.
    // An overlong chunk is left for tinygltf to report.
    if (jsonLength > bytes.size() - 20) return;
    text.assign(bytes, 20, jsonLength);
    // The chunk is padded to four bytes, with spaces (some writers use zeros).
    while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.pop_back();
  } else {
    text = bytes;
  }
  // The same cap on nesting as content files: tinygltf reads JSON values recursively.
  JsonText::Check(path, text, static_cast<std::size_t>(AssetDatabase::kMaxDepth));
  // Parsing is told not to throw: bad text gives a value that is not an object, and the function
  // returns so that tinygltf can describe the failure.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return;
  const auto member = [](const nlohmann::json& j, const char* key) -> const nlohmann::json* {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  };
  const nlohmann::json* asset = member(doc, "asset");
  const nlohmann::json* version = asset && asset->is_object() ? member(*asset, "version") : nullptr;
  const bool oldVersion = version && version->is_string() && version->get<std::string>().rfind("1.", 0) == 0;
  // glTF 1.0 kept its lists as objects of named entries.
  const nlohmann::json* buffers = member(doc, "buffers");
  const nlohmann::json* meshes = member(doc, "meshes");
  // A version starting with "1." settles it. Without a version, the shape of the lists decides,
  // because glTF 2.0 keeps buffers and meshes as arrays.
  if (oldVersion || (!version && ((buffers && buffers->is_object()) || (meshes && meshes->is_object()))))
    throw AssetError(path, "/asset/version", "the file is glTF 1.0; the importer reads glTF 2.0");
  // This looks only at the required extensions. One that the file merely lists as used does not
  // stop the import.
  if (const nlohmann::json* required = member(doc, "extensionsRequired"); required && required->is_array())
    for (std::size_t k = 0; k < required->size(); ++k) {
      const nlohmann::json& name = (*required)[k];
      if (!name.is_string()) continue;
      bool known = false;
      for (const char* e : kImplementedExtensions) known = known || name.get<std::string>() == e;
      if (!known)
        throw AssetError(path, "/extensionsRequired/" + std::to_string(k),
                         "the file requires the extension \"" + name.get<std::string>() +
                             "\", which the importer does not implement");
    }
  if (buffers && buffers->is_array())
    for (std::size_t k = 0; k < buffers->size(); ++k) {
      const nlohmann::json& b = (*buffers)[k];
      if (!b.is_object()) continue;
      const std::string at = "/buffers/" + std::to_string(k);
      // A missing byteLength or one that is not a number passes here, as this check is only about
      // an explicit 0.
      if (const nlohmann::json* length = member(b, "byteLength"); length && length->is_number() && *length == 0)
        throw AssetError(path, at + "/byteLength", "a buffer holds at least one byte, found a byteLength of 0");
      // Embedded buffers have a "data:" URI, and a GLB's own binary chunk has no URI at all, so
      // both pass. Anything else names a file, which the loader, built without file system code,
      // cannot open.
      if (const nlohmann::json* uri = member(b, "uri");
          uri && uri->is_string() && uri->get<std::string>().rfind("data:", 0) != 0)
        throw AssetError(path, at + "/uri",
                         "the buffer is in the outside file \"" + uri->get<std::string>() +
                             "\": the glTF importer reads GLB or embedded buffers only");
    }
}

/// A node's local transform in glTF's axes.
Matrix4x4 LocalMatrix(const tinygltf::Node& n) {
  // Nothing is mirrored here, unlike in NodePlacement: these matrices are multiplied into world
  // transforms and handed to BuildMesh, which mirrors x after applying them.
  if (n.matrix.size() == 16) {
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  Vec3 t{0, 0, 0}, s{1, 1, 1};
  Quat q = Quat::Identity();
  if (n.translation.size() == 3)
    t = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
         static_cast<float>(n.translation[2])};
  if (n.rotation.size() == 4)
    q = Quat{static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]),
             static_cast<float>(n.rotation[3])}
            .Normalized();
  if (n.scale.size() == 3)
    s = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
  return Matrix4x4::TRS(t, q, s);
}

}  // namespace

ImportedFile GltfImporter::Import(const std::string& path, const std::string& bytes) {
  try {
    return ImportChecked(path, bytes);
  } catch (const AssetError&) {
    // An AssetError already names its place in the file, so it passes through unchanged. This
    // handler has to stand before the general one, which would report it without that place.
    throw;
  } catch (const std::exception& e) {
    // Whatever the glTF library throws on a damaged file (an out-of-range read, an allocation
    // a hostile size asks for) is that file's failure, not the program's.
    throw AssetError(path, "", std::string("not a readable glTF file: ") + e.what());
  }
}

ImportedFile GltfImporter::ImportChecked(const std::string& path, const std::string& bytes) {
  // GLB files are recognised by their first four bytes and not by the file's extension; everything
  // else is read as JSON text.
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  // This runs before the loader on purpose, so that a document it refuses does not reach
  // tinygltf's recursive reading.
  CheckDocument(path, bytes, binary);
  tinygltf::TinyGLTF loader;
  // Textures are not used (meshes are vertex-coloured): images are skipped, not decoded.
  loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                           void*) { return true; },
                        nullptr);
  tinygltf::Model model;
  std::string err, warn;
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

  // Parents from the children lists; a node with two parents or in a cycle is refused.
  const std::size_t nodeCount = model.nodes.size();
  // Each node gets at most one parent, so the links can be followed upwards without branching. A
  // child listed twice is refused as well, even when both entries are in the same node.
  std::vector<int> parentOf(nodeCount, -1);
  for (std::size_t i = 0; i < nodeCount; ++i)
    for (const int c : model.nodes[i].children) {
      if (c < 0 || static_cast<std::size_t>(c) >= nodeCount || c == static_cast<int>(i))
        r.Fail("/nodes/" + std::to_string(i) + "/children", "child " + std::to_string(c) + " is not another node");
      if (parentOf[static_cast<std::size_t>(c)] >= 0)
        r.Fail("/nodes/" + std::to_string(c), "the node has more than one parent");
      parentOf[static_cast<std::size_t>(c)] = static_cast<int>(i);
    }
  for (std::size_t i = 0; i < nodeCount; ++i) {
    std::size_t steps = 0;
    // A chain without a cycle visits no more than nodeCount nodes, so more steps than that prove
    // one. The upward and downward walks further on have no such limit and depend on this check
    // having passed.
    for (int p = parentOf[i]; p >= 0; p = parentOf[static_cast<std::size_t>(p)])
      if (++steps > nodeCount) r.Fail("/nodes/" + std::to_string(i), "the nodes' children form a cycle");
  }

  // A rigid mesh is placed as the first node that shows it: its transform is applied to the
  // vertices, so a ref to the mesh shows it as the file does.
  std::vector<Matrix4x4> world(nodeCount);
  {
    std::vector<bool> done(nodeCount, false);
    for (std::size_t i = 0; i < nodeCount; ++i) {
      std::vector<std::size_t> chain;
      // Collects the node and those ancestors whose world matrix is not known yet, then works
      // through them from the top down, so that a parent's matrix is ready before its child
      // multiplies by it. The done flags keep shared ancestors from being computed again.
      for (int p = static_cast<int>(i); p >= 0 && !done[static_cast<std::size_t>(p)];
           p = parentOf[static_cast<std::size_t>(p)])
        chain.push_back(static_cast<std::size_t>(p));
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const int p = parentOf[*it];
        const Matrix4x4 local = LocalMatrix(model.nodes[*it]);
        world[*it] = p >= 0 ? world[static_cast<std::size_t>(p)] * local : local;
        // Large but finite factors can overflow when multiplied, and numbers in the JSON can be
        // too big for a float, so each product is checked before it reaches a mesh.
        for (const float v : world[*it].m)
          if (!std::isfinite(v)) r.Fail("/nodes/" + std::to_string(*it), "the node's transform is not finite");
        done[*it] = true;
      }
    }
  }
  std::vector<Matrix4x4> placement(model.meshes.size(), Matrix4x4::Identity());
  // Meshes shown with a skin are marked first, over all nodes, so they keep the identity placement
  // even if an unskinned node that shows them comes earlier in the list.
  std::vector<bool> placed(model.meshes.size(), false);
  // A skinned mesh is placed by its bones, never by a node.
  for (const tinygltf::Node& n : model.nodes)
    if (n.skin >= 0 && n.mesh >= 0 && static_cast<std::size_t>(n.mesh) < model.meshes.size())
      placed[static_cast<std::size_t>(n.mesh)] = true;
  for (std::size_t i = 0; i < nodeCount; ++i) {
    const tinygltf::Node& n = model.nodes[i];
    if (n.mesh < 0 || static_cast<std::size_t>(n.mesh) >= model.meshes.size() || n.skin >= 0) continue;
    if (placed[static_cast<std::size_t>(n.mesh)]) continue;
    placed[static_cast<std::size_t>(n.mesh)] = true;
    // If nodes 2 and 5 both show mesh 0 without a skin, mesh 0 gets the world matrix of node 2,
    // and node 5 finds it already placed.
    placement[static_cast<std::size_t>(n.mesh)] = world[i];
  }

  ImportedFile out;
  // Both lists run parallel to the file's meshes, so a glTF mesh index works in either. The
  // pointers are not owning; out.assets holds the meshes, and moving a unique_ptr does not move
  // what it points to.
  std::vector<Mesh*> meshes;
  std::vector<std::vector<BoneWeight>> meshWeights;
  for (std::size_t i = 0; i < model.meshes.size(); ++i) {
    BuiltMesh built = BuildMesh(r, model, i, placement[i]);
    Mesh* mesh = built.mesh.get();
    mesh->SetAssetPath(path);
    out.names.emplace_back(mesh->Name(), mesh);
    meshes.push_back(mesh);
    meshWeights.push_back(std::move(built.weights));
    out.assets.push_back(std::move(built.mesh));
  }
  if (out.assets.empty() && model.skins.empty() && model.animations.empty())
    r.Fail("", "the file holds no mesh, skin or animation");

  // The skinned mesh: the first node that has both a mesh and a skin.
  auto modelAsset = std::make_unique<Model>();
  Model& m = *modelAsset;
  m.SetType(&TypeOf<Model>());
  m.SetAssetPath(path);
  {
    // "models/car.glb" becomes "car". Without a slash, find_last_of returns npos and adding 1
    // gives 0, so the whole path is used; without a dot, the whole stem is.
    const std::string stem = path.substr(path.find_last_of('/') + 1);
    m.SetName(stem.substr(0, stem.find_last_of('.')));
  }
  int skinIndex = -1;
  // Stops at the first node with both a mesh and a skin. That one skin supplies the model's mesh
  // and bones, and its joints decide which nodes form the skeleton.
  for (std::size_t i = 0; i < nodeCount && skinIndex < 0; ++i) {
    const tinygltf::Node& n = model.nodes[i];
    if (n.mesh < 0 || n.skin < 0) continue;
    if (static_cast<std::size_t>(n.mesh) >= meshes.size())
      r.Fail("/nodes/" + std::to_string(i) + "/mesh", "mesh " + std::to_string(n.mesh) + " does not exist");
    if (static_cast<std::size_t>(n.skin) >= model.skins.size())
      r.Fail("/nodes/" + std::to_string(i) + "/skin", "skin " + std::to_string(n.skin) + " does not exist");
    skinIndex = n.skin;
    const tinygltf::Skin& skin = model.skins[static_cast<std::size_t>(skinIndex)];
    const std::string at = "/skins/" + std::to_string(skinIndex);
    if (skin.joints.empty()) r.Fail(at + "/joints", "the skin has no joints");
    if (skin.joints.size() > Mesh::kMaxBones)
      r.Fail(at + "/joints", "the skin has " + std::to_string(skin.joints.size()) + " bones, more than the " +
                                 std::to_string(Mesh::kMaxBones) + " a skinned mesh may have");
    // Identity stands in when the skin names no inverse bind matrices, as glTF prescribes.
    // Matrices read from the file are mirrored into the engine's axes, like the vertices they act
    // on.
    std::vector<Matrix4x4> bindposes(skin.joints.size(), Matrix4x4::Identity());
    if (skin.inverseBindMatrices >= 0) {
      std::vector<float> mv =
          r.Floats(skin.inverseBindMatrices, TINYGLTF_TYPE_MAT4, skin.joints.size(), "inverseBindMatrices");
      if (mv.size() != 16 * skin.joints.size()) r.Fail(at + "/inverseBindMatrices", "expected one matrix per joint");
      for (std::size_t j = 0; j < skin.joints.size(); ++j) {
        Matrix4x4 b;
        std::memcpy(b.m, &mv[16 * j], 16 * sizeof(float));
        bindposes[j] = Mirror(b);
      }
    }
    for (const int j : skin.joints)
      if (j < 0 || static_cast<std::size_t>(j) >= nodeCount)
        r.Fail(at + "/joints", "joint " + std::to_string(j) + " is not a node");
    Mesh* mesh = meshes[static_cast<std::size_t>(n.mesh)];
    std::vector<BoneWeight>& weights = meshWeights[static_cast<std::size_t>(n.mesh)];
    // SetSkin is handed the weights by move, so this entry should not be used afterwards. The loop
    // ends after this node, which means it happens once.
    if (weights.empty()) r.Fail("/meshes/" + std::to_string(n.mesh), "the skinned mesh has no JOINTS_0 and WEIGHTS_0");
    try {
      mesh->SetSkin(std::move(weights), std::move(bindposes));
    } catch (const std::invalid_argument& e) {
      // SetSkin reports bad skin data as std::invalid_argument. Turning it into an AssetError here
      // lets the message name the mesh instead of the file alone.
      r.Fail("/meshes/" + std::to_string(n.mesh), e.what());
    }
    m.mesh = mesh;
  }

  // The skeleton: the joints and every node above them, parents first, names made unique.
  std::vector<bool> keep(nodeCount, false);
  if (skinIndex >= 0)
    for (const int j : model.skins[static_cast<std::size_t>(skinIndex)].joints)
      for (int p = j; p >= 0 && !keep[static_cast<std::size_t>(p)]; p = parentOf[static_cast<std::size_t>(p)])
        keep[static_cast<std::size_t>(p)] = true;
  // Nodes that animations move (outside the skeleton: props animated as a whole) are built too,
  // with the nodes above them and below them, so what hangs under them moves with them.
  for (std::size_t a = 0; a < model.animations.size(); ++a)
    for (const tinygltf::AnimationChannel& ch : model.animations[a].channels) {
      // A bad node index is only skipped in this pass. The loop that builds the clips meets the
      // same channel again and refuses it with the channel's place.
      if (ch.target_node < 0 || static_cast<std::size_t>(ch.target_node) >= nodeCount) continue;
      if (ch.target_path != "translation" && ch.target_path != "rotation" && ch.target_path != "scale") continue;
      const auto target = static_cast<std::size_t>(ch.target_node);
      if (keep[target]) continue;
      for (int p = ch.target_node; p >= 0; p = parentOf[static_cast<std::size_t>(p)])
        keep[static_cast<std::size_t>(p)] = true;
      // An explicit list replaces recursion, so a deep hierarchy cannot exhaust the stack. It
      // comes to an end because the nodes are known to form trees.
      for (std::vector<int> below = model.nodes[target].children; !below.empty();) {
        const int c = below.back();
        below.pop_back();
        keep[static_cast<std::size_t>(c)] = true;
        below.insert(below.end(), model.nodes[static_cast<std::size_t>(c)].children.begin(),
                     model.nodes[static_cast<std::size_t>(c)].children.end());
      }
    }
  // A built node that shows a rigid mesh holds it in its own space: where the mesh asset has
  // another node's placement applied, the node gets a copy without it.
  std::vector<std::unique_ptr<Mesh>> nodeMeshes;
  // Returns null for a node that shows nothing or shows a skinned mesh. A copy is built again from
  // the file with the identity placement, because the node's own transform will move it; using the
  // placed mesh would apply that transform twice. Pointers stay valid as nodeMeshes grows, since
  // it holds unique_ptrs.
  auto nodeMesh = [&](std::size_t nodeIndex) -> const Mesh* {
    const tinygltf::Node& n = model.nodes[nodeIndex];
    if (n.mesh < 0 || n.skin >= 0) return nullptr;
    if (static_cast<std::size_t>(n.mesh) >= meshes.size())
      r.Fail("/nodes/" + std::to_string(nodeIndex) + "/mesh", "mesh " + std::to_string(n.mesh) + " does not exist");
    const auto mi = static_cast<std::size_t>(n.mesh);
    if (placement[mi] == Matrix4x4::Identity()) return meshes[mi];
    BuiltMesh local = BuildMesh(r, model, mi, Matrix4x4::Identity());
    local.mesh->SetAssetPath(path);
    nodeMeshes.push_back(std::move(local.mesh));
    return nodeMeshes.back().get();
  };
  // Maps a glTF node index to its index in m.nodes, with -1 for nodes that are not built. Parents,
  // bones and curve paths are all translated through it.
  std::vector<int> built(nodeCount, -1);
  std::vector<int> order;
  for (std::size_t i = 0; i < nodeCount; ++i)
    if (keep[i] && parentOf[i] < 0) order.push_back(static_cast<int>(i));
  // Works outwards from the kept roots while the list grows, so it goes by index: appending may
  // move the vector's storage and would invalidate iterators. Kept nodes have kept ancestors, so
  // each of them is reached.
  for (std::size_t k = 0; k < order.size(); ++k)
    for (const int c : model.nodes[static_cast<std::size_t>(order[k])].children)
      if (keep[static_cast<std::size_t>(c)]) order.push_back(c);
  for (const int i : order) {
    const tinygltf::Node& n = model.nodes[static_cast<std::size_t>(i)];
    ModelNode node;
    node.name = n.name.empty() ? "node" + std::to_string(i) : n.name;
    for (char& ch : node.name)
      if (ch == '/') ch = '_';
    for (const ModelNode& other : m.nodes)
      if (other.name == node.name) {
        node.name += "_" + std::to_string(i);
        break;
      }
    // A parent stands before its children in order, so its entry in built is already filled in
    // here.
    node.parent = parentOf[static_cast<std::size_t>(i)] >= 0
                      ? built[static_cast<std::size_t>(parentOf[static_cast<std::size_t>(i)])]
                      : -1;
    NodePlacement(r, n, static_cast<std::size_t>(i), node);
    node.mesh = nodeMesh(static_cast<std::size_t>(i));
    built[static_cast<std::size_t>(i)] = static_cast<int>(m.nodes.size());
    m.nodes.push_back(std::move(node));
  }
  if (skinIndex >= 0)
    for (const int j : model.skins[static_cast<std::size_t>(skinIndex)].joints)
      m.bones.push_back(built[static_cast<std::size_t>(j)]);

  // Animations over the built nodes. Morph target weights are not played: said once a clip.
  std::vector<std::unique_ptr<AnimationClip>> clips;
  for (std::size_t a = 0; a < model.animations.size(); ++a) {
    const tinygltf::Animation& anim = model.animations[a];
    const std::string at = "/animations/" + std::to_string(a);
    auto clip = std::make_unique<AnimationClip>();
    clip->SetType(&TypeOf<AnimationClip>());
    clip->SetAssetPath(path);
    clip->SetName(anim.name.empty() ? "animation" + std::to_string(a) : anim.name);
    std::vector<std::string> notPlayed;
    for (std::size_t c = 0; c < anim.channels.size(); ++c) {
      const tinygltf::AnimationChannel& ch = anim.channels[c];
      const std::string cat = at + "/channels/" + std::to_string(c);
      if (ch.target_node < 0 || static_cast<std::size_t>(ch.target_node) >= nodeCount)
        r.Fail(cat + "/target", "node " + std::to_string(ch.target_node) + " does not exist");
      if (ch.sampler < 0 || static_cast<std::size_t>(ch.sampler) >= anim.samplers.size())
        r.Fail(cat + "/sampler", "sampler " + std::to_string(ch.sampler) + " does not exist");
      const tinygltf::AnimationSampler& sampler = anim.samplers[static_cast<std::size_t>(ch.sampler)];
      int type = 0;
      const char* property = nullptr;
      std::size_t components = 0;
      if (ch.target_path == "translation") {
        type = TINYGLTF_TYPE_VEC3, property = "localPosition", components = 3;
      } else if (ch.target_path == "rotation") {
        type = TINYGLTF_TYPE_VEC4, property = "localRotation", components = 4;
      } else if (ch.target_path == "scale") {
        type = TINYGLTF_TYPE_VEC3, property = "localScale", components = 3;
      } else {
        const std::string what = ch.target_path == "weights" ? "morph target weights" : "\"" + ch.target_path + "\"";
        if (std::find(notPlayed.begin(), notPlayed.end(), what) == notPlayed.end()) notPlayed.push_back(what);
        // Such a channel is left before its accessors are read. Its description is noted once for
        // the clip and appears in the single warning after the channels.
        continue;
      }
      if (components == 4)
        r.RequireEncoding(sampler.output, "rotation keys",
                          {{kFloat, false}, {kByte, true}, {kUbyte, true}, {kShort, true}, {kUshort, true}});
      else
        r.RequireEncoding(sampler.output, ch.target_path + " keys", {{kFloat, false}});
      std::vector<float> times = r.Floats(sampler.input, TINYGLTF_TYPE_SCALAR, kMaxKeysPerChannel, "animation input");
      const bool cubic = sampler.interpolation == "CUBICSPLINE";
      std::vector<float> values =
          r.Floats(sampler.output, type, (cubic ? 3 : 1) * kMaxKeysPerChannel, "animation output");
      // Five cubic rotation keys need 5 * 4 * 3 = 60 numbers. ChannelCurve and the loops below
      // index by key without further checks, so the sizes have to agree exactly.
      if (values.size() != times.size() * components * (cubic ? 3 : 1))
        r.Fail(cat, "the sampler's output does not match its " + std::to_string(times.size()) + " key times");
      for (std::size_t k = 0; k < times.size(); ++k)
        if (times[k] < 0 || (k > 0 && !(times[k] > times[k - 1])))
          r.Fail(cat, "key times must be 0 or more and rising");
      // Into the engine's axes; rotations also kept on one side of the sphere from key to key,
      // so blending their components turns the short way.
      const std::size_t perKey = cubic ? 3 : 1;
      // Steps over stored elements rather than keys, so a cubic spline's tangents are mirrored
      // along with its values. Scale keys pass through unchanged.
      for (std::size_t e = 0; e < values.size() / components; ++e) {
        float* v = &values[e * components];
        if (ch.target_path == "translation") v[0] = -v[0];
        if (components == 4) v[1] = -v[1], v[2] = -v[2];
      }
      if (components == 4)
        for (std::size_t k = 1; k < times.size(); ++k) {
          float* prev = &values[((k - 1) * perKey + (cubic ? 1 : 0)) * 4];
          float* cur = &values[(k * perKey + (cubic ? 1 : 0)) * 4];
          // A quaternion and its negative are the same rotation, so a negative dot product means
          // the key is better stored with its signs turned. After (0, 0, 0, 1), the key (0, 0,
          // 0.1, -0.99) becomes (0, 0, -0.1, 0.99). Going upwards, each key is compared with one
          // already corrected, and a cubic key's tangents are negated with its value.
          if (prev[0] * cur[0] + prev[1] * cur[1] + prev[2] * cur[2] + prev[3] * cur[3] < 0)
            for (std::size_t part = 0; part < perKey; ++part)
              for (std::size_t q = 0; q < 4; ++q)
                values[(k * perKey + part) * 4 + q] = -values[(k * perKey + part) * 4 + q];
        }
      // The target was marked in keep by the earlier pass over the channels, so built holds a real
      // index. The target paths accepted there and here must therefore stay the same.
      const std::string nodePath = m.PathOf(built[static_cast<std::size_t>(ch.target_node)]);
      static const char* axes[4] = {"x", "y", "z", "w"};
      for (std::size_t comp = 0; comp < components; ++comp) {
        AnimationClipCurve curve;
        curve.path = nodePath;
        curve.property = std::string(property) + "." + axes[comp];
        // Every component becomes a curve of its own, so a rotation yields four, from
        // "localRotation.x" to "localRotation.w", sharing the same path and key times.
        curve.curve = ChannelCurve(times, values, components, comp, sampler.interpolation);
        clip->curves.push_back(std::move(curve));
      }
    }
    if (!notPlayed.empty()) {
      std::string list;
      for (const std::string& w : notPlayed) list += (list.empty() ? "" : ", ") + w;
      Log::Warning(path + ": the clip \"" + clip->Name() + "\" animates " + list + ", which the engine does not play");
    }
    // Called after the last curve has been added, so that it sees the clip complete.
    clip->OnAfterLoad();
    m.clips.push_back(clip.get());
    out.names.emplace_back(clip->Name(), clip.get());
    clips.push_back(std::move(clip));
  }
  // The model points to its meshes and clips without owning them; out.assets owns them all, so
  // they have to be kept together. The copies made for nodes are added without an entry in
  // out.names, unlike the file's own meshes and the clips.
  out.assets.push_back(std::move(modelAsset));
  for (auto& clip : clips) out.assets.push_back(std::move(clip));
  for (auto& mesh : nodeMeshes) out.assets.push_back(std::move(mesh));
  return out;
}

}  // namespace engine
