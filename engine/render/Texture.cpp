// Image decoding through stb_image, compiled here with private linkage so another module's
// copy of the decoder cannot clash with this one.
#include "engine/render/Texture.h"

#include <cstring>

#include "engine/assets/AssetDatabase.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

// Decodes image files into textures and maps content paths to file paths. LoadFile copies the
// decoder's buffer into the texture's own vector and frees it, so the caller owns just the
// Texture. It opens path as given, without calling ResolveAssetPath.
std::unique_ptr<Texture> Texture::LoadFile(const std::string& path, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 forces RGBA output whatever the file stores; channels receives the file's own
  // count.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = path + ": cannot decode the image (" + stbi_failure_reason() + ")";
    return nullptr;
  }
  auto t = std::make_unique<Texture>();
  t->width = w;
  t->height = h;
  // Widening before multiplying keeps the product out of int; a 2 by 3 image takes 24 bytes.
  t->pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  std::memcpy(t->pixels.data(), data, t->pixels.size());
  stbi_image_free(data);
  return t;
}

std::string Texture::ResolveAssetPath(const std::string& assetPath) {
  if (AssetDatabase* db = AssetDatabase::Main()) return db->Locate(assetPath);
  return assetPath;
}

}  // namespace engine
