// Texture: an image decoded to 8-bit RGBA pixels from a PNG or JPEG file, as the GLES backend
// uploads it for materials that name a texture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  int width = 0;
  int height = 0;
  /// Four bytes a pixel, rows from the top of the image down.
  std::vector<std::uint8_t> pixels;
  /// Raised by whoever changes pixels after the texture was first drawn (the glyph atlas), so
  /// the backend uploads it again.
  std::uint64_t revision = 0;

  /// Decodes the image file at path. Null with the reason in error when the file is missing,
  /// unreadable or not an image.
  static std::unique_ptr<Texture> LoadFile(const std::string& path, std::string* error = nullptr);
  /// The file a material's content path names: under the main asset database's folder, or
  /// relative to the working folder when there is none.
  static std::string ResolveAssetPath(const std::string& assetPath);
};

}  // namespace engine
