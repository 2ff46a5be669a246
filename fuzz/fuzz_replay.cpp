// Fuzzes the replay reader: any bytes read as a replay or are refused with a reason, and one that
// reads writes back to bytes that read the same. Odd first bytes get their checksum made right
// first, so that mutations reach the header and the packed frames and events behind it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/replay/Replay.h"
#include "toolkit/persistence/SaveChecksums.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) && bytes.size() >= 4) {
    const std::uint32_t crc =
        TAMRIK::PellorToolkit::SaveChecksums::Crc32(std::string_view(bytes).substr(0, bytes.size() - 4));
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
  }
  Replay replay;
  std::string error;
  if (!DecodeReplay(bytes, replay, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  Replay again;
  if (!DecodeReplay(EncodeReplay(replay), again, error) || again.frameSeconds.size() != replay.frameSeconds.size() ||
      again.events != replay.events || again.start != replay.start)
    __builtin_trap();
  return 0;
}
