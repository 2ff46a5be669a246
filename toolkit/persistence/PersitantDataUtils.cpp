// Whole-file reads and crash-safe writes of records in the persistent data folder, and the
// keeping aside of files that can no longer be read.
#include "toolkit/persistence/PersitantDataUtils.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PersistentDataFolder.h"
#include "toolkit/persistence/SaveChecksums.h"

namespace TAMRIK::PellorToolkit {
namespace {

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// An empty sub-path would name the data folder itself: reading it fails, and keeping it
// aside would move the whole folder.
bool PersitantDataUtils::CheckSubPath(const std::string& subPath, const char* action) {
  if (subPath.empty()) {
    engine::Log::Error(std::string("PersitantDataUtils: cannot ") + action + " a record without a file name");
    return false;
  }
  if (engine::NormaliseAssetPath(subPath).empty()) {
    engine::Log::Error(std::string("PersitantDataUtils: cannot ") + action + " the record \"" + subPath +
                       "\": its path must stay inside the data folder");
    return false;
  }
  return true;
}

bool PersitantDataUtils::PrepareStorage(const std::string& subPath, SaveStorage& storage) {
  // The same folder object that GetFullPersitantPath reads, by reference: comparing it costs no copy.
  const std::string& dataFolder = engine::PersistentDataFolder::Path();
  if (storage.target.path.empty() || storage.subPath != subPath || storage.dataFolder != dataFolder) {
    // Checked when the names are worked out, so that a steady save allocates nothing.
    if (!CheckSubPath(subPath, "save")) return false;
    storage.dataFolder = dataFolder;
    storage.subPath = subPath;
    engine::Files::PrepareAtomicTarget(GetFullPersitantPath(subPath), storage.target);
    engine::Files::PrepareAtomicTarget(GetFullPersitantPath(BackupPath(subPath)), storage.backup);
    engine::Files::PrepareAtomicTarget(GetFullPersitantPath(SaveChecksums::SumsPath(subPath)), storage.sums);
  }
  return true;
}

std::string PersitantDataUtils::GetFullPersitantPath(const std::string& subPath) {
  return engine::PersistentDataFolder::Path() + "/" + subPath;
}

bool PersitantDataUtils::WriteText(const std::string& subPath, SaveStorage& storage) {
  if (!PrepareStorage(subPath, storage)) return false;
  std::string error;
  // The folder may be new (first start, a sub-folder in subPath) or removed while running; it is
  // created only when the write finds it missing.
  const bool ok = engine::Files::WriteTextAtomic(storage.target, storage.text, &error, /*createMissingFolder=*/true);
  storage.failures.Report(storage.target.path, ok, error);
  return ok;
}

PersitantDataUtils::LoadResult PersitantDataUtils::ReadText(const std::string& subPath, std::string& path,
                                                            std::string& text) {
  path = GetFullPersitantPath(subPath);
  engine::Log::Info("Loading " + path);
  if (!CheckSubPath(subPath, "load")) return LoadResult::Missing;
  if (!engine::Files::Exists(path)) return LoadResult::Missing;
  if (!IsRegularFile(path)) {
    // A folder or device in the way is not the game's file: it is neither read nor moved.
    engine::Log::Error("Could not load " + path + ": it is not a regular file");
    return LoadResult::Missing;
  }
  if (!engine::Files::ReadText(path, text)) {
    ReportUnreadable(path, "the file could not be read");
    return LoadResult::Unreadable;
  }
  return LoadResult::Loaded;
}

void PersitantDataUtils::ReportUnreadable(const std::string& path, const std::string& error) {
  engine::Log::Error("Could not load " + path + ": " + error);
}

bool PersitantDataUtils::KeepAside(const std::string& subPath, std::string* keptPath, std::string* error) {
  if (!CheckSubPath(subPath, "keep aside")) return false;
  const std::string path = GetFullPersitantPath(subPath);
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path + ".unreadable-" + std::to_string(n);
    std::error_code ec;
    // A name that cannot even be checked (too long, say) will not be renamed to either.
    if (!std::filesystem::exists(aside, ec) || ec) break;
  }
  std::string reason;
  if (!engine::Files::Rename(path, aside, &reason)) {
    if (error) {
      *error = std::move(reason);
    } else {
      engine::Log::Error("Could not keep the unreadable file " + path + " aside: " + reason);
    }
    return false;
  }
  engine::Log::Warning("Kept the unreadable file " + path + " as " + aside);
  if (keptPath) *keptPath = aside;
  return true;
}

}  // namespace TAMRIK::PellorToolkit
