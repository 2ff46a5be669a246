// Whole-file reads of content through SDL's file access, which on Android also reaches the
// files packed as the package's assets (a relative path names one of them).
#pragma once

#include <string>

struct SDL_RWops;

namespace engine {

/// Static. Used for the content folder on Android, where the content is not on the file
/// system; desktop builds read content with the standard library and use only ReadAll.
class ContentFile {
 public:
  /// Reads the file at path (relative: inside the package's assets on Android) into out.
  /// False, with out unchanged, when it cannot be opened or read.
  static bool Read(const std::string& path, std::string& out);
  /// Reads the stream to its end into out and closes it. A null stream, or a read error, is
  /// false with out unchanged; the stream is closed either way.
  static bool ReadAll(SDL_RWops* stream, std::string& out);
};

}  // namespace engine
