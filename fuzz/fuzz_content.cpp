// Fuzzes content loading: the input is a file beside the real content (which it may reference
// and nest as templates, itself included) and is loaded as a scene and as a template or
// definition asset. A bad file must stop the load with one error and leave nothing loaded.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "game/GameTypes.h"
#include "toolkit/ToolkitTypes.h"

namespace {

// A content folder whose sub-folders are the real ones (links) and whose "in.json" is the input.
const std::string& ContentFolder() {
  static const std::string folder = [] {
    const std::string f = fuzz::ScratchFolder() + "/content";
    std::filesystem::create_directories(f);
    for (const auto& entry : std::filesystem::directory_iterator(RUNNER_ASSETS))
      std::filesystem::create_directory_symlink(entry.path(), f + "/" + entry.path().filename().string());
    engine::RegisterEngineTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    game::RegisterGameTypes();
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = ContentFolder();
  fuzz::WriteFile(folder + "/in.json", data, size);
  engine::Engine engine;
  engine::AssetDatabase database(folder);
  std::string error;
  if (!database.LoadScene("in.json", engine.scene(), &error)) {
    if (error.empty() || engine.scene().ObjectCount() != 0) __builtin_trap();
  }
  engine::AssetDatabase other(folder);
  if (!other.Load("in.json", &error)) {
    if (error.empty() || other.LoadedCount() != 0) __builtin_trap();
  }
  return 0;
}
