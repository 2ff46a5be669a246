// Reads the JSON chunk of a binary glTF file, for content tests that check the shipped models
// (their materials, bounds and clips) without loading them into the engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace contenttest {

/// The JSON chunk of the .glb file at path, or a null value when it is not a readable .glb.
inline nlohmann::json GlbJson(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(data[at + i]);
    return v;
  };
  if (data.size() < 20 || data.compare(0, 4, "glTF") != 0 || u32(16) != 0x4E4F534Au) return nlohmann::json();
  const std::uint32_t length = u32(12);
  if (20 + static_cast<std::size_t>(length) > data.size()) return nlohmann::json();
  return nlohmann::json::parse(data.substr(20, length), nullptr, false);
}

}  // namespace contenttest
