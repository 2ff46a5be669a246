// Whole-file text reads and crash-safe writes, folder creation and path joining for the
// engine's persistent files (saved data, preferences).
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Static. Paths are plain strings with '/' separators.
class Files {
 public:
  /// The names one atomic replace works with, worked out once for a target path so that
  /// repeated writes to it build no strings. Fill it with PrepareAtomicTarget.
  struct AtomicTarget {
    std::string path;
    /// "<path>.tmp", beside the target.
    std::string temp;
    /// The folder that holds path, flushed after the rename.
    std::string folder;
  };

  /// Reads the whole file into out. False, with out left unchanged, when the path is missing,
  /// is not a regular file or cannot be read. On Android a relative path names a file packed
  /// in the package's assets.
  static bool ReadText(const std::string& path, std::string& out);
  static bool Exists(const std::string& path);
  /// Replaces the file at path with text so that a crash or power loss leaves either the old
  /// or the new content, never a truncated file: the text goes to "<path>.tmp" beside the
  /// target, is flushed to disk, then renamed over the target, and the folder is flushed.
  /// The folder must exist. On failure returns false, sets *error to the reason and leaves the
  /// old file untouched.
  static bool WriteTextAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);
  /// Sets target's names for path, reusing the storage its strings already have.
  static void PrepareAtomicTarget(std::string_view path, AtomicTarget& target);
  /// WriteTextAtomic to a prepared target, with the same steps, guarantees and error texts.
  /// With createMissingFolder, a temporary file that cannot be created because its folder is
  /// missing makes it create the folder (and its parents) and try once more, so the common
  /// case of an existing folder costs no folder check.
  static bool WriteTextAtomic(const AtomicTarget& target, std::string_view text, std::string* error = nullptr,
                              bool createMissingFolder = false);
  /// Moves a file or folder, replacing a file at the destination. False with a reason on failure.
  static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
  /// Creates the folder and its missing parents. True when the folder exists afterwards.
  static bool CreateDirectories(const std::string& path);
  /// a + "/" + b with exactly one separator between them; returns the other part when either
  /// is empty. b is always taken as relative to a.
  static std::string Join(const std::string& a, const std::string& b);
};

}  // namespace engine
