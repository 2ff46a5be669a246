// File helpers for plain records kept in the persistent data folder: write a record as compact
// JSON (crash-safe replace), read it back, and keep an unreadable file aside before replacing it.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/JsonRecords.h"
#include "engine/assets/JsonStreamWriter.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace TAMRIK::PellorToolkit {

/// Static, main thread only. T is a record with a Fields list (engine::JsonRecords). Problems
/// are logged and reported through the results; nothing throws. The name is spelled so on
/// purpose: it is the name the toolkit's users know this class by.
class PersitantDataUtils {
 public:
  enum class LoadResult { Loaded, Missing, Unreadable };

  /// What repeated saves of one record keep between calls, so that a save in steady state
  /// allocates nothing: the file's paths, worked out again only when the sub-path or the data
  /// folder changes, and the text buffer. One per saved file; the owner keeps it alive.
  struct SaveStorage {
    /// The data folder and sub-path the target was worked out for.
    std::string dataFolder;
    std::string subPath;
    engine::Files::AtomicTarget target;
    /// "<full path>.bak": the previous good file.
    engine::Files::AtomicTarget backup;
    /// "<full path>.sum": the checksums of the file and its backup (SaveChecksums).
    engine::Files::AtomicTarget sums;
    std::string text;
    /// Failed writes of this file, logged without repeating the same error.
    engine::Files::FailureLog failures;
    /// Failed writes of the backup or the sums while the file itself was written.
    engine::Files::FailureLog companionFailures;
  };

  /// The backup kept beside a saved file: "<subPath>.bak".
  static std::string BackupPath(const std::string& subPath) { return subPath + ".bak"; }

  /// Works out storage's targets for subPath in the current data folder, unless they are
  /// already for it. False (logged) for a sub-path that is not confined to the data folder.
  static bool PrepareStorage(const std::string& subPath, SaveStorage& storage);

  /// Encodes obj into storage.text. False (logged, naming the file) when a string of obj is
  /// not valid UTF-8.
  template <class T>
  static bool Encode(const std::string& subPath, T& obj, SaveStorage& storage) {
    std::string error;
    if (!engine::JsonStreamWriter::Write(obj, storage.text, &error)) {
      engine::Log::Error("Could not save " + GetFullPersitantPath(subPath) + ": " + error);
      return false;
    }
    return true;
  }

  /// The persistent data folder, "/", subPath.
  static std::string GetFullPersitantPath(const std::string& subPath);

  /// Writes obj as compact JSON to the full path, replacing the file in one step: a crash
  /// leaves the old or the new file, never a mix. Missing folders on the way are created.
  /// False (logged as an error) when the write failed; the old file is then untouched. This
  /// writes on the calling thread and keeps no backup; SavedDataController writes in the
  /// background with a backup.
  template <class T>
  static bool SaveData(const std::string& subPath, T& obj) {
    SaveStorage storage;
    return SaveData(subPath, obj, storage);
  }

  /// SaveData that reuses storage from earlier saves of the same file instead of building the
  /// paths and the text anew. Also false (logged) when a string of obj is not valid UTF-8.
  template <class T>
  static bool SaveData(const std::string& subPath, T& obj, SaveStorage& storage) {
    if (!CheckSubPath(subPath, "save")) return false;
    if (!Encode(subPath, obj, storage)) return false;
    return WriteText(subPath, storage);
  }

  /// Reads the record at the full path. True with obj set on success; false with obj reset
  /// when the file is missing or unreadable (an unreadable one is logged as an error).
  template <class T>
  static bool LoadData(const std::string& subPath, std::unique_ptr<T>& obj) {
    return Load(subPath, obj) == LoadResult::Loaded;
  }

  /// LoadData that tells a missing file (a first start) from one that exists but cannot be
  /// read or parsed (to be kept aside before anything replaces it). A record is unreadable
  /// when a field of its Fields list is missing: a written record holds all of them, so a
  /// missing one means a damaged key, and reading on with defaults would lose progress.
  /// Unknown keys are ignored. With fileText, the text of a loaded file is stored there.
  template <class T>
  static LoadResult Load(const std::string& subPath, std::unique_ptr<T>& obj, std::string* fileText = nullptr) {
    obj.reset();
    std::string path;
    std::string text;
    const LoadResult read = ReadText(subPath, path, text);
    if (read != LoadResult::Loaded) return read;
    auto record = std::make_unique<T>();
    std::string error;
    if (!engine::JsonRecords::FromJson(text, *record, error, path, /*requireAllFields=*/true)) {
      ReportUnreadable(path, error);
      return LoadResult::Unreadable;
    }
    obj = std::move(record);
    if (fileText) *fileText = std::move(text);
    return LoadResult::Loaded;
  }

  /// Moves the file at subPath to "<full path>.unreadable-<n>", n the lowest number not in use,
  /// so an earlier kept copy is never overwritten, and logs a warning naming the copy. False
  /// when the file could not be moved; it is then still in place. The reason is logged as an
  /// error, or, with error, stored there for the caller to report.
  static bool KeepAside(const std::string& subPath, std::string* keptPath = nullptr, std::string* error = nullptr);

 private:
  /// Writes storage.text, working out storage.target first when it is not for subPath in the
  /// current data folder.
  static bool WriteText(const std::string& subPath, SaveStorage& storage);
  /// False, logged, for an empty sub-path (it would name the data folder itself) and for one
  /// that leaves the data folder (absolute, or with ".."), as content paths are confined.
  static bool CheckSubPath(const std::string& subPath, const char* action);
  /// Logs "Loading <path>", then reads the file. Loaded means the text was read.
  static LoadResult ReadText(const std::string& subPath, std::string& path, std::string& text);
  static void ReportUnreadable(const std::string& path, const std::string& error);
};

}  // namespace TAMRIK::PellorToolkit
