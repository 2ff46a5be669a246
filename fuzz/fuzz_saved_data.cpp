// Fuzzes the saved record's reader and the reader of the checksums kept beside it: any bytes
// either load (as a record, as a list of checksums) or are refused, never a crash, a sanitizer
// report or an exception escaping.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/assets/JsonRecords.h"
#include "game/app/SavedData.h"
#include "toolkit/persistence/SaveChecksums.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz::ScratchFolder(), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  SavedData record;
  std::string error;
  if (engine::JsonRecords::FromJson(text, record, error, "saveddata.json", /*requireAllFields=*/true)) {
    // A record that loads is used by the game: its counts are read and it is written again.
    (void)record.inventory.GetCount(SavedDataTUType::LEVEL_IDX);
    (void)engine::JsonRecords::ToJson(record);
  } else if (error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  std::vector<std::uint32_t> sums;
  // Checksums that read list at least one text.
  if (TAMRIK::PellorToolkit::SaveChecksums::Parse(text, sums) && sums.empty()) __builtin_trap();
  return 0;
}
