// The game's registered types.
#include "game/GameTypes.h"

namespace game {

void RegisterGameTypes() {}

}  // namespace game
