// The level lookup of the game definition: which level definition covers a level index.
// The running start is a 32-bit count, as the level table stores its sizes.
#include "game/core/def/CoreDef.h"

#include "engine/core/Log.h"

const LevelDef& CoreDef::GetLevel(std::int64_t index) const {
  if (levels.empty()) {
    // A table without levels cannot be played; an empty level keeps the run buildable so the
    // content error shows in the log instead of ending the program.
    static const LevelDef kEmpty;
    engine::Log::Error("CoreDef has no level definition: its levels list is empty", this);
    return kEmpty;
  }
  std::int32_t start = 0;
  const LevelDef* found = nullptr;
  for (const LevelDef& level : levels) {
    if (index < start) break;
    found = &level;
    // Wraps like the 32-bit count it is instead of overflowing into undefined behaviour.
    start = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) + static_cast<std::uint32_t>(level.levelCount));
  }
  return found ? *found : levels.front();
}
