// The level draw: turns a level index and the game definition into the ordered list of section
// templates of one level, drawn by difficulty, with pairs of opposite turns and safe zones.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/Random.h"
#include "game/core/def/CoreDef.h"
#include "game/core/def/Section.h"

/// Static. Draws only from the generator it is given, except the side of each first turn of
/// a pair, which comes from the engine's shared random source.
class LevelGenerator {
 public:
  LevelGenerator() = delete;

  /// The full list of section templates of a level into sections (replacing what it held):
  /// the initial section when set, then forceLevel when it is given and not empty, otherwise
  /// a drawn middle part, then the final section when set. forceLevel may be null.
  static void GenerateLevel(const CoreDef& def, std::int64_t levelIdx, engine::Random& random,
                            const std::vector<engine::Ref<Section>>* forceLevel,
                            std::vector<engine::Ref<Section>>& sections);

  /// The middle part of a level, without its initial and final sections: a copy of the level
  /// definition's forced sections when it has some, otherwise `sectionCount` positions (less
  /// the initial and final ones) drawn by difficulty with turns inserted between them.
  static std::vector<engine::Ref<Section>> GetLevelSectionList(const CoreDef& def, std::int64_t levelIdx,
                                                               engine::Random& random);

  /// One drawn section for position index: a difficulty from the level's pool (its alternative
  /// pool at odd positions when that one is not empty), then a uniform pick among the sections
  /// of that difficulty still in currentSectionsPool, which loses the pick. A difficulty that
  /// ran dry is refilled from every section of it; one that no section has falls back to all
  /// sections. Null only when the definition has no section at all (logged as an error).
  static engine::Ref<Section> DrawSection(const LevelDef& level, const CoreDef& coreDef, int index,
                                          std::int64_t levelIdx, std::vector<engine::Ref<Section>>& currentSectionsPool,
                                          engine::Random& random);
};
