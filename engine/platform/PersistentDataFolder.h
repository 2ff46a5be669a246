// The folder that holds the game's persistent files (saved data, preferences, analytics log):
// the --data-dir folder when given, otherwise the platform's per-user folder (Android: the
// app's internal files folder).
#pragma once

#include <string>

namespace engine {

/// Static. Main thread only.
class PersistentDataFolder {
 public:
  /// Uses path from now on and creates it when missing (a warning is logged when it cannot be
  /// created). Trailing slashes are dropped. An empty path goes back to the platform folder.
  /// Files already loaded from the previous folder are not re-read: call Preferences::Reload().
  static void Set(std::string path);
  /// The folder, without a trailing slash: the one given to Set, or else the platform's
  /// preference folder for "TAMRIK"/"Runner" (created by the platform). When the platform has
  /// none, logs a warning and falls back to the working folder ".".
  static const std::string& Path();
  /// Forgets the folder given to Set and the cached platform folder, and releases the lock: a
  /// restart of the game within one process (tools). Tests get a fresh engine context instead.
  static void Reset();

  /// Takes the lock of the folder (the file ".lock" in it) for the rest of the engine context's life (the process's, in
  /// the runner), so two instances of the game never write the same files. When another process holds it, logs an error
  /// saying so and returns false: from then on WritesAllowed() is false and this instance runs without saving. Once the
  /// lock is held, temporary files that an earlier, killed process left behind are removed. A lock file that cannot be
  /// created (a read-only folder) is logged as a warning and does not stop saving: those saves fail on their own.
  static bool Lock();
  /// False once Lock found the folder in use by another process.
  static bool WritesAllowed();
};

}  // namespace engine
