// Watches a folder tree for files that change, so a development session can take in what a
// designer saves: the system's notifications on Linux, a scan of modification times elsewhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileWatcher {
 public:
  enum class Mode {
    /// inotify where the system has it, else scanning.
    Notify,
    /// Scans the tree for changed sizes and modification times a few times a second.
    Scan,
  };

  /// quietSeconds: changes are reported as one batch once none has come for that long, so an
  /// editor's save (write a temporary file, rename it over the old one, touch it) counts once.
  explicit FileWatcher(std::string root, double quietSeconds = 0.15, Mode mode = Mode::Notify);
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;

  /// Starts watching the tree as it stands; false with the reason in error when the folder
  /// cannot be watched.
  bool Start(std::string* error = nullptr);
  /// The files changed (created, written, renamed or removed) since the last batch, as paths
  /// below the root with '/' separators, sorted, once the batch has gone quiet; empty before.
  /// Never blocks.
  std::vector<std::string> Poll();
  /// True when changes come from the system's notifications rather than from scans.
  bool Notified() const;

  /// Files an editor keeps beside the one it edits (swap files, backups, its write test), which
  /// are never reported: ".name", "name~", "*.swp", "*.swx", "4913".
  static bool IsEditorScratch(const std::string& fileName);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
