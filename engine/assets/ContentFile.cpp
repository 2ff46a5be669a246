// Reads a content file through SDL_RWops in chunks: the size of an asset stream is not always
// known up front (compressed package entries), so the loop reads until the stream ends.
#include "engine/assets/ContentFile.h"

#include <SDL.h>

#include <utility>

namespace engine {

bool ContentFile::Read(const std::string& path, std::string& out) {
  return ReadAll(SDL_RWFromFile(path.c_str(), "rb"), out);
}

bool ContentFile::ReadAll(SDL_RWops* stream, std::string& out) {
  if (!stream) return false;
  std::string text;
  const Sint64 size = SDL_RWsize(stream);
  if (size > 0) text.reserve(static_cast<std::size_t>(size));
  char buffer[16384];
  bool failed = false;
  for (;;) {
    SDL_ClearError();
    const std::size_t got = SDL_RWread(stream, buffer, 1, sizeof buffer);
    if (got > 0) {
      text.append(buffer, got);
      continue;
    }
    // SDL_RWread answers 0 both at the end and on an error; only an error sets a message.
    failed = SDL_GetError()[0] != '\0';
    break;
  }
  SDL_RWclose(stream);
  if (failed) return false;
  out = std::move(text);
  return true;
}

}  // namespace engine
