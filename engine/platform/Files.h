// Whole-file text reads and crash-safe writes, folder creation and path joining for the
// engine's persistent files (saved data, preferences).
#pragma once

#include <functional>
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
    /// "<path>.<process id>-<n>.tmp" beside the target, n counted per process: two processes
    /// (or two targets of one) never write through the same temporary file.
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
  /// or the new content, never a truncated file: the text goes to a new temporary file beside
  /// the target (created as a file of its own, never through a link planted under its name; a
  /// leftover of that name is removed first), is flushed to disk, then renamed over the target
  /// (a link at the target is replaced, not followed), and the folder is flushed (a
  /// folder that cannot be flushed, except on a file system that does not support it, is a
  /// failure too: the new content may not survive a power loss).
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
  /// How many atomic writes have replaced their file since the process started (any thread):
  /// a platform whose files live in memory until copied out (the browser's) copies them when
  /// this changes.
  static unsigned long long AtomicWritesDone();
  /// The steps of an atomic write, in order, as the fault hook sees them.
  enum class Step { Open, Write, Flush, Close, Rename, FolderFlush };
  /// Test hook: called before each step of every atomic write with the step and the file it
  /// works on (the temporary file, or the folder for FolderFlush). A non-zero errno value makes
  /// the step fail with that error as a real failure would. An empty hook removes it. Any thread.
  using FaultHook = std::function<int(Step step, const std::string& path)>;
  static void SetFaultHook(FaultHook hook);

  /// Logs the outcome of repeated writes of one file without flooding the log: the first
  /// failure is logged as an error, a failure with another reason is logged again with the
  /// count so far, the same failure again is only counted, and the first success after
  /// failures is logged with their count.
  class FailureLog {
   public:
    /// what names the file ("Could not save <what>: <error>"). Main thread.
    void Report(const std::string& what, bool ok, const std::string& error);
    int failures() const { return failures_; }

   private:
    int failures_ = 0;
    std::string lastError_;
  };

  /// Moves a file or folder, replacing a file at the destination. False with a reason on failure.
  static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
  /// Creates the folder and its missing parents. True when the folder exists afterwards.
  static bool CreateDirectories(const std::string& path);
  /// a + "/" + b with exactly one separator between them; returns the other part when either
  /// is empty. b is always taken as relative to a.
  static std::string Join(const std::string& a, const std::string& b);
};

}  // namespace engine
