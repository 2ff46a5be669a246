// Shared set-up of the fuzz targets: a scratch folder for the files a loader reads, made once
// per process, and quiet logs (a loader's error lines would drown the fuzzer's output).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "runner-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    engine::Log::SetConsoleEnabled(false);
    return pattern;
  }();
  return folder;
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
