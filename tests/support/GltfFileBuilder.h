// Writes small glTF files for the importer's tests: a JSON document with one buffer, saved
// as ".gltf" text (the buffer as a base64 data URI) or as a binary ".glb".
#pragma once

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

class GltfFileBuilder {
 public:
  nlohmann::json doc = {{"asset", {{"version", "2.0"}}}};
  std::string bin;

  /// Appends raw elements as a new buffer view and an accessor over it; returns the accessor.
  int Accessor(const void* data, std::size_t bytes, int componentType, const char* type, std::size_t count,
               bool normalized = false) {
    while (bin.size() % 4) bin.push_back('\0');
    // Taken after the padding, which keeps each view on a 4-byte boundary: after three 16-bit
    // indices (6 bytes) the next view starts at 8. The padding belongs to no view's byteLength.
    const std::size_t offset = bin.size();
    bin.append(static_cast<const char*>(data), bytes);
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
    nlohmann::json a = {{"bufferView", doc["bufferViews"].size() - 1},
                        {"componentType", componentType},
                        {"type", type},
                        {"count", count}};
    if (normalized) a["normalized"] = true;
    doc["accessors"].push_back(a);
    return static_cast<int>(doc["accessors"].size() - 1);
  }
  // The components argument must agree with type, since the count is derived from it: 6 floats as
  // "VEC3" with 3 components give 24 bytes and a count of 2.
  int Floats(const std::vector<float>& v, const char* type, std::size_t components) {
    return Accessor(v.data(), v.size() * 4, 5126, type, v.size() / components);
  }
  int Indices(const std::vector<std::uint16_t>& v) {
    return Accessor(v.data(), v.size() * 2, 5123, "SCALAR", v.size());
  }
  int Joints(const std::vector<std::uint8_t>& v) { return Accessor(v.data(), v.size(), 5121, "VEC4", v.size() / 4); }

  /// A mesh of one primitive; attributes maps names ("POSITION") to accessors.
  int Mesh(const std::string& name, nlohmann::json attributes, int indices = -1, int material = -1) {
    nlohmann::json prim = {{"attributes", attributes}};
    // Zero is a valid accessor index, so only negative values mean that the key is left out.
    if (indices >= 0) prim["indices"] = indices;
    if (material >= 0) prim["material"] = material;
    doc["meshes"].push_back({{"name", name}, {"primitives", {prim}}});
    return static_cast<int>(doc["meshes"].size() - 1);
  }

  /// The document as text, its buffer embedded; a "buffers" list the test wrote stays as it is.
  std::string Gltf() const {
    nlohmann::json j = doc;
    if (!j.contains("buffers"))
      j["buffers"] = {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin)}}};
    return j.dump();
  }

  /// The document as a binary file, its buffer in the file's binary chunk.
  std::string Glb() const {
    nlohmann::json j = doc;
    if (!j.contains("buffers")) j["buffers"] = {{{"byteLength", bin.size()}}};
    return GlbOf(j.dump(), bin);
  }

  /// A binary file of the given JSON text and binary chunk.
  static std::string GlbOf(std::string json, const std::string& bin, std::uint32_t version = 2) {
    while (json.size() % 4) json.push_back(' ');
    std::string data = bin;
    while (data.size() % 4) data.push_back('\0');
    std::string out = "glTF";
    Put(out, version);
    Put(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + data.size()));
    Put(out, static_cast<std::uint32_t>(json.size()));
    out += "JSON";
    out += json;
    Put(out, static_cast<std::uint32_t>(data.size()));
    out.append("BIN\0", 4);
    out += data;
    return out;
  }

  static std::string Base64(const std::string& in) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
      // The casts to unsigned stop bytes of 0x80 and above from being sign-extended over their
      // neighbours.
      const std::uint32_t n = (static_cast<std::uint8_t>(in[i]) << 16) | (static_cast<std::uint8_t>(in[i + 1]) << 8) |
                              static_cast<std::uint8_t>(in[i + 2]);
      // Takes six bits at a time from the top: "Man" is 0x4D616E, giving 19, 22, 5, 46 and so
      // "TWFu".
      for (int k = 3; k >= 0; --k) out.push_back(table[(n >> (6 * k)) & 63]);
    }
    // One byte left over gives two characters and two pads ("M" becomes "TQ=="); two bytes give
    // three characters and one pad.
    if (i + 1 == in.size()) {
      const std::uint32_t n = static_cast<std::uint8_t>(in[i]) << 16;
      out += {table[(n >> 18) & 63], table[(n >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
      const std::uint32_t n = (static_cast<std::uint8_t>(in[i]) << 16) | (static_cast<std::uint8_t>(in[i + 1]) << 8);
      out += {table[(n >> 18) & 63], table[(n >> 12) & 63], table[(n >> 6) & 63], '='};
    }
    return out;
  }

 private:
  static void Put(std::string& out, std::uint32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
  }
};

}  // namespace testsupport
