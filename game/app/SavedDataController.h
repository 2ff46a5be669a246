// The game's owner of the saved record ("SavedDataController" in scenes): the toolkit's
// controller over SavedData, whose initial record is a freshly constructed one.
#pragma once

#include <string>

#include "game/app/SavedData.h"
#include "toolkit/persistence/SavedDataController.h"

class SavedDataController : public TAMRIK::PellorToolkit::SavedDataController<::SavedData> {
 protected:
  /// A new SavedData is already the initial record: level 0, no score, no coins, both switches on.
  void FillInitialData(::SavedData& initialData) override;
  /// Values the game never writes: an item of a category it does not know (a damaged number),
  /// a negative count, a level index past SavedData::kMaxLevelIndex. Counts are brought back
  /// into range; unknown items are left as they are (nothing reads them).
  std::string RepairLoadedData(::SavedData& loaded) override;
};
