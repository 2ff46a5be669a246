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
  /// Forgets the folder given to Set and the cached platform folder (tests).
  static void Reset();
};

}  // namespace engine
