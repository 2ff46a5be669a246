// The model module's registrations: glTF files load through the asset database.
#include "engine/model/ModelTypes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/model/GltfImporter.h"
#include "engine/model/Model.h"
#include "engine/model/SkinnedModel.h"

namespace engine {

void RegisterModelTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::Register<SkinnedModel>("SkinnedModel");
  // Made by the importer only: named for messages, not loadable from JSON.
  TypeOf<Model>().name = "Model";
  AssetDatabase::RegisterImporter(".glb", &GltfImporter::Import);
  AssetDatabase::RegisterImporter(".gltf", &GltfImporter::Import);
}

}  // namespace engine
