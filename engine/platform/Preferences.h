// Key-value preferences (strings, 32-bit ints, floats) kept in "prefs.json" in the persistent
// data folder and written after every change, so nothing is lost when the game is killed.
#pragma once

#include <string>

namespace engine {

/// Static. Main thread only. The file is read on first use; each change rewrites it at once
/// through Files::WriteTextAtomic. The file is {"version": 1, "values": {...}}: its format
/// version, and an object from key to value: a JSON string, an integer (int) or a number with a
/// fraction part or exponent (float). Texts are stored as UTF-8: invalid bytes are written as
/// U+FFFD. A file from before the version (the values' object alone) is read and rewritten at
/// once with the version. A file of a newer version is read for the values this build knows;
/// its version, the values of types this build does not know and any other members are kept
/// and written back unchanged, so going back to an older build loses nothing.
///
/// Each write first keeps the previous good file as "prefs.json.bak" (by the same atomic
/// steps). An unreadable or malformed file is reported with a warning naming it, moved aside to
/// "prefs.json.bad-<n>" (n the lowest number not in use) and the backup is loaded instead;
/// only when the backup cannot be used either do the preferences start empty. A failed write
/// is logged as an error once, then again only when its reason changes and when a write
/// succeeds again; the values stay in memory and the next change (or Save) writes them again.
/// A backup that cannot be written (a folder in its place) is logged the same way and does
/// not stop the file's own write.
/// While another instance holds the data folder (PersistentDataFolder::Lock), nothing is
/// written.
class Preferences {
 public:
  static void SetString(const std::string& key, const std::string& value);
  /// The stored text, or defaultValue when the key is missing or holds another type.
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  /// The stored int, or defaultValue when the key is missing or holds another type.
  static int GetInt(const std::string& key, int defaultValue = 0);
  /// A NaN or infinite value cannot be stored in the file: it is refused with a warning and
  /// the key keeps its old value.
  static void SetFloat(const std::string& key, float value);
  /// The stored float, or defaultValue when the key is missing or holds another type (an int
  /// is not converted).
  static float GetFloat(const std::string& key, float defaultValue = 0.f);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Writes the file now. Changes already write it; this retries after a failed write.
  /// False when the write failed (the reason is logged).
  static bool Save();

  /// The file used: "prefs.json" in the persistent data folder.
  static std::string FilePath();
  /// Forgets the cached values (and any unsaved change); the next access reads the file again,
  /// from the current persistent data folder. Call it after changing that folder.
  static void Reload();
};

}  // namespace engine
