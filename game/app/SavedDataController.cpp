// The game's initial saved record: nothing to add to a constructed SavedData, whose field
// initialisers already hold the first-start values.
#include "game/app/SavedDataController.h"

void SavedDataController::FillInitialData(::SavedData&) {}
