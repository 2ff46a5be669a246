// Fuzzes model files: the input is loaded as "in.glb" (the importer reads binary glTF or
// glTF JSON by the bytes, whatever the name) through the content database, as a content ref
// to a model loads it. A bad file must fail with one error and leave nothing loaded.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"

namespace {

const std::string& ModelFolder() {
  static const std::string folder = [] {
    const std::string f = fuzz::ScratchFolder() + "/models";
    std::filesystem::create_directories(f);
    engine::RegisterEngineTypes();
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = ModelFolder();
  fuzz::WriteFile(folder + "/in.glb", data, size);
  engine::AssetDatabase database(folder);
  std::string error;
  if (!database.Load("in.glb", &error)) {
    if (error.empty() || database.LoadedCount() != 0) __builtin_trap();
  } else if (database.ImportedAssets("in.glb").empty()) {
    __builtin_trap();  // a model that loads holds at least a mesh, a skin or a clip
  }
  return 0;
}
