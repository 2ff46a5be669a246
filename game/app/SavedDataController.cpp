// The game's initial saved record, and the checks of a loaded one for values the game never
// writes.
#include "game/app/SavedDataController.h"

#include <algorithm>
#include <cstdint>

// Leaves a new record as constructed; in a loaded one, corrects out-of-range counts in place and
// describes each problem in the returned text, which is empty when none was found.
void SavedDataController::FillInitialData(::SavedData&) {}

std::string SavedDataController::RepairLoadedData(::SavedData& loaded) {
  std::string problems;
  auto note = [&problems](const std::string& problem) { problems += (problems.empty() ? "" : "; ") + problem; };
  for (auto& [key, count] : loaded.inventory) {
    const std::string item = "the item of category " + std::to_string(static_cast<std::int32_t>(key.type));
    switch (key.type) {
      case SavedDataTUCategory::CURRENCY:
      case SavedDataTUCategory::SKIN:
      case SavedDataTUCategory::BEST_SCORE_DEFAULT:
      case SavedDataTUCategory::PLAYER_LEVEL:
        break;
      default:
        note(item + " is of no category the game knows");
        // Skips the count checks too, so an unknown item keeps even a negative count.
        continue;
    }
    if (count < 0) {
      note(item + " has a negative count " + std::to_string(count));
      count = 0;
    }
    if (key == SavedDataTUType::LEVEL_IDX && count > ::SavedData::kMaxLevelIndex) {
      // Noted before the count is overwritten, so the message shows the stored value: 1,000,005 is
      // reported, then becomes 999,999.
      note("the level index " + std::to_string(count) + " is past the last level " +
           std::to_string(::SavedData::kMaxLevelIndex));
      count = ::SavedData::kMaxLevelIndex;
    }
  }
  return problems;
}
