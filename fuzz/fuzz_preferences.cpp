// Fuzzes the preferences file as the game reads it at start: from the data folder, with the
// bad file kept aside and the backup tried next.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/PersistentDataFolder.h"
#include "engine/platform/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    const std::string f = fuzz::ScratchFolder() + "/prefs";
    std::filesystem::create_directories(f);
    engine::PersistentDataFolder::Set(f);
    return f;
  }();
  // The same bytes as the file and as its backup: both readers see them.
  fuzz::WriteFile(folder + "/prefs.json", data, size);
  fuzz::WriteFile(folder + "/prefs.json.bak", data, size);
  engine::Preferences::Reload();
  (void)engine::Preferences::GetInt("level");
  (void)engine::Preferences::GetFloat("volume");
  (void)engine::Preferences::GetString("cohort");
  (void)engine::Preferences::HasKey("x");
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(entry, ec);
  return 0;
}
