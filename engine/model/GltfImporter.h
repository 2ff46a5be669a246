// Reads glTF 2.0 model files (binary ".glb" or JSON ".gltf" with embedded buffers) into the
// engine's assets: vertex-coloured meshes, and the skin and clips of a rigged model.
#pragma once

#include <cstddef>
#include <string>

#include "engine/assets/AssetDatabase.h"

namespace engine {

/// Static. A model file's assets, in this order: one Mesh per glTF mesh (all its primitives
/// merged, named after the glTF mesh), then the file's Model (its node tree and skin), then
/// one AnimationClip per glTF animation, then the unnamed copies of meshes that built nodes show
/// (see Model). Names for "file#name": the meshes' and the clips'. A rigid mesh has the
/// transform of the first node showing it applied, so it looks as the file shows it (and a
/// quantized mesh comes out in real units).
///
/// glTF is right-handed with +y up and +z to the front; this engine is left-handed, y up,
/// z forward. Every position, normal, translation, rotation and matrix is mirrored in x and
/// each triangle's corners are reversed, so a model whose front faces glTF +z faces +z here.
class GltfImporter {
 public:
  // Caps on what one file may hold, so a hostile file fails cleanly instead of allocating
  // without end.
  static constexpr std::size_t kMaxVerticesPerMesh = 262144;
  static constexpr std::size_t kMaxIndicesPerMesh = 3 * 262144;
  static constexpr std::size_t kMaxMeshes = 256;
  static constexpr std::size_t kMaxNodes = 1024;
  static constexpr std::size_t kMaxAnimations = 64;
  static constexpr std::size_t kMaxKeysPerChannel = 100000;

  /// The assets of the file path (for error messages) from its bytes. Throws AssetError
  /// naming the file and the reason when the file is malformed or past a cap.
  static ImportedFile Import(const std::string& path, const std::string& bytes);

 private:
  static ImportedFile ImportChecked(const std::string& path, const std::string& bytes);
};

}  // namespace engine
