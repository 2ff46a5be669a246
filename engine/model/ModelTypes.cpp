// The model module's registrations: glTF files load through the asset database.
#include "engine/model/ModelTypes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/model/GltfImporter.h"

namespace engine {

void RegisterModelTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  AssetDatabase::RegisterImporter(".glb", &GltfImporter::Import);
  AssetDatabase::RegisterImporter(".gltf", &GltfImporter::Import);
}

}  // namespace engine
