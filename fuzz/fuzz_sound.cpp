// Fuzzes sound files through the clip loader: the input is "in.ogg" when it starts like an Ogg
// page and "in.wav" otherwise, loaded decoded and streamed, and the streamed one read to its
// end. A bad file must fail with a reason and leave the clip empty. Ogg pages get their CRC
// set first: the library skips a page whose CRC is wrong, which would stop most mutations
// short of the decoder.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"

namespace {

// Sets the CRC of every whole page from the start of an Ogg stream (polynomial 0x04C11DB7).
void FixOggCrcs(std::vector<std::uint8_t>& b) {
  static const auto table = [] {
    std::vector<std::uint32_t> t(256);
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  for (std::size_t at = 0; at + 27 <= b.size() && std::memcmp(&b[at], "OggS", 4) == 0;) {
    const std::size_t segments = b[at + 26];
    if (at + 27 + segments > b.size()) return;
    std::size_t size = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i) size += b[at + 27 + i];
    if (at + size > b.size()) return;
    std::memset(&b[at + 22], 0, 4);
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ b[at + i]) & 0xFF];
    for (int i = 0; i < 4; ++i) b[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    at += size;
  }
}

void LoadBothWays(const std::string& folder, const std::string& file) {
  for (bool stream : {false, true}) {
    engine::AudioClip clip;
    clip.file = file;
    clip.stream = stream;
    std::string error;
    if (!clip.Load(folder, &error)) {
      if (error.empty() || clip.IsLoaded() || !clip.data().empty()) __builtin_trap();
      continue;
    }
    if (clip.channels() != 1 && clip.channels() != 2) __builtin_trap();
    if (clip.data().size() > engine::kMaxDecodedFrames * 2) __builtin_trap();
    auto decoder = clip.OpenStream();
    if (!decoder) continue;
    // Twice through, as a looping source plays it; bounded so a long stream stays quick.
    std::vector<std::int16_t> block(4096 * 2);
    for (int pass = 0; pass < 2; ++pass) {
      std::size_t frames = 0;
      while (std::size_t n = decoder->Read(block.data(), 4096)) {
        if (n > 4096) __builtin_trap();
        frames += n;
        if (frames > engine::kMaxDecodedFrames) break;
      }
      if (!decoder->Rewind()) break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = fuzz::ScratchFolder();
  const bool ogg = size >= 4 && std::memcmp(data, "OggS", 4) == 0;
  const std::string file = ogg ? "in.ogg" : "in.wav";
  std::vector<std::uint8_t> bytes(data, data + size);
  if (ogg) FixOggCrcs(bytes);
  fuzz::WriteFile(folder + "/" + file, bytes.data(), bytes.size());
  LoadBothWays(folder, file);
  return 0;
}
