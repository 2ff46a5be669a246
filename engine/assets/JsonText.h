// Checks JSON text from content and model files before it is trusted: the encoding, NUL bytes,
// nesting depth, duplicate keys and numbers past a double's range, each named with its place.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

/// Static. Every failure throws AssetError naming the file, the JSON path and the reason.
class JsonText {
 public:
  /// Refuses what the parser would accept silently or describe wrongly: UTF-16 text, bytes
  /// after a NUL (the parser stops there), a key given twice in one object (the last would
  /// win), a number too large for a double, and nesting deeper than maxDepth arrays and
  /// objects (0: no cap). Walks the text without recursion, so any depth is safe to check.
  static void Check(const std::string& file, const std::string& text, std::size_t maxDepth = 0);
  /// Check, then the parsed document.
  static nlohmann::json Parse(const std::string& file, const std::string& text, std::size_t maxDepth = 0);
};

}  // namespace engine
