// Whole-file text reads and crash-safe writes, folder creation and path joining for the
// engine's persistent files (saved data, preferences).
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Static. Paths are plain strings with '/' separators.
class Files {
 public:
  /// Reads the whole file into out. False, with out left unchanged, when the path is missing,
  /// is not a regular file or cannot be read.
  static bool ReadText(const std::string& path, std::string& out);
  static bool Exists(const std::string& path);
  /// Replaces the file at path with text so that a crash or power loss leaves either the old
  /// or the new content, never a truncated file: the text goes to "<path>.tmp" beside the
  /// target, is flushed to disk, then renamed over the target, and the folder is flushed.
  /// The folder must exist. On failure returns false, sets *error to the reason and leaves the
  /// old file untouched.
  static bool WriteTextAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);
  /// Moves a file or folder, replacing a file at the destination. False with a reason on failure.
  static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
  /// Creates the folder and its missing parents. True when the folder exists afterwards.
  static bool CreateDirectories(const std::string& path);
  /// a + "/" + b with exactly one separator between them; returns the other part when either
  /// is empty. b is always taken as relative to a.
  static std::string Join(const std::string& a, const std::string& b);
};

}  // namespace engine
