// The app shell's registered component types, under the names the game's scenes use in
// "$type".
#include "game/app/GameAppTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "game/app/AppSettings.h"
#include "game/app/SavedDataController.h"

namespace game {

void RegisterGameAppTypes() {
  engine::TypeRegistry::Register<SavedDataController>("SavedDataController");
  engine::TypeRegistry::Register<AppSettings>("AppSettings");
}

}  // namespace game
