// The game's owner of the saved record ("SavedDataController" in scenes): the toolkit's
// controller over SavedData, whose initial record is a freshly constructed one.
#pragma once

#include "game/app/SavedData.h"
#include "toolkit/persistence/SavedDataController.h"

class SavedDataController : public TAMRIK::PellorToolkit::SavedDataController<::SavedData> {
 protected:
  /// A new SavedData is already the initial record: level 0, no score, no coins, both switches on.
  void FillInitialData(::SavedData& initialData) override;
};
