// Registration of the game's component and definition types.
#pragma once

namespace game {

/// Registers every game type by the name content files use. Safe to call more than once.
void RegisterGameTypes();

}  // namespace game
