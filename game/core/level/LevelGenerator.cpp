// The level draw. Sections leave a per-draw pool as they are drawn, so a level repeats a
// section only once its whole difficulty has been used; turns come in opposite pairs.
#include "game/core/level/LevelGenerator.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/RandomSource.h"
#include "toolkit/random/RandomExtensions.h"
#include "toolkit/random/RandomPoolUtils.h"

using engine::Ref;
using SectionList = std::vector<Ref<Section>>;

namespace {

void AppendOfDifficulty(const SectionList& from, int difficulty, SectionList& out) {
  for (const Ref<Section>& s : from)
    if (s && s->difficulty == difficulty) out.push_back(s);
}

}  // namespace

void LevelGenerator::GenerateLevel(const CoreDef& def, std::int64_t levelIdx, engine::Random& random,
                                   const SectionList* forceLevel, SectionList& sections) {
  // Built apart so that forceLevel may be the very list being filled.
  SectionList result;
  if (def.initialSection) result.push_back(def.initialSection);
  if (!forceLevel || forceLevel->empty()) {
    SectionList middle = GetLevelSectionList(def, levelIdx, random);
    result.insert(result.end(), middle.begin(), middle.end());
  } else {
    result.insert(result.end(), forceLevel->begin(), forceLevel->end());
  }
  if (def.finalSection) result.push_back(def.finalSection);
  sections = std::move(result);
}

SectionList LevelGenerator::GetLevelSectionList(const CoreDef& def, std::int64_t levelIdx, engine::Random& random) {
  const LevelDef& level = def.GetLevel(levelIdx);
  if (!level.forcedSections.empty()) return level.forcedSections;

  SectionList result;
  SectionList pool = def.sections;
  // sectionCount counts the initial and final sections, so the drawn ones sit between them.
  const int first = def.initialSection ? 1 : 0;
  const int end = def.finalSection ? level.sectionCount - 1 : level.sectionCount;

  int sinceTurn = 1;
  bool lastWasLeft = false;
  bool firstOfPair = true;
  for (int index = first; index < end; ++index) {
    if (Ref<Section> drawn = DrawSection(level, def, index, levelIdx, pool, random)) result.push_back(drawn);

    // Never after the last drawn section, so the final section always follows a straight one.
    if (index < end - 1 && def.useTurn && sinceTurn >= def.turnEachSection) {
      // Pairs of opposite turns bring the run back along +z, which the placement relies on.
      const bool left = firstOfPair ? engine::RandomSource::Range(0, 2) == 1 : !lastWasLeft;
      result.push_back(left ? def.GroundLeft : def.GroundRight);
      lastWasLeft = left;
      if (def.SafeZoneAfterTurn) result.push_back(def.SafeZoneAfterTurn);
      sinceTurn = 0;
      firstOfPair = !firstOfPair;
    }
    ++sinceTurn;
  }
  return result;
}

Ref<Section> LevelGenerator::DrawSection(const LevelDef& level, const CoreDef& coreDef, int index,
                                         std::int64_t levelIdx, SectionList& currentSectionsPool,
                                         engine::Random& random) {
  const std::vector<DifficultyPoolElem>& diffPool =
      (index % 2 != 0 && !level.randomDiffPoolAlt.empty()) ? level.randomDiffPoolAlt : level.randomDiffPool;
  const int diff = TAMRIK::PellorToolkit::RandomPoolUtils::DrawElementFromPool(random, diffPool);

  SectionList candidates;
  AppendOfDifficulty(currentSectionsPool, diff, candidates);
  if (candidates.empty()) {
    engine::Log::Info("No more section with diff " + std::to_string(diff));
    AppendOfDifficulty(coreDef.sections, diff, candidates);
    if (!candidates.empty()) {
      currentSectionsPool.insert(currentSectionsPool.end(), candidates.begin(), candidates.end());
    } else {
      engine::Log::Warning("No section with difficulty " + std::to_string(diff) + " found, referenced in level " +
                           std::to_string(levelIdx) + ". Will use random other difficulty");
      for (const Ref<Section>& s : coreDef.sections)
        if (s) candidates.push_back(s);
    }
  }
  if (candidates.empty()) {
    // Nothing at all to draw from: leave the position out rather than pick from an empty list.
    engine::Log::Error("CoreDef has no section template to draw level " + std::to_string(levelIdx) + " from", &coreDef);
    return {};
  }

  Ref<Section> section = TAMRIK::PellorToolkit::RandomExtensions::ListElem(random, candidates);
  if (auto it = std::find(currentSectionsPool.begin(), currentSectionsPool.end(), section);
      it != currentSectionsPool.end())
    currentSectionsPool.erase(it);
  return section;
}
