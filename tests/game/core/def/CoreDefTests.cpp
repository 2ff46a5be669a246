// The game definition: defaults of new records, the level lookup by index, how a component
// finds its definition through the scene hierarchy, and loading a definition from content.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "game/GameTypes.h"
#include "game/core/def/CoreBehaviour.h"
#include "game/core/def/CoreDef.h"
#include "game/core/def/CoreDefProvider.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::LogLevel;

namespace {

// The sink in the missing-provider test compares this with a whole message, so it must equal the
// logged warning to the letter.
constexpr const char* kNoProvider = "CoreBehaviour should be a child of its CoreDefProvider";

// Adds nothing of its own, so a test can put it on an object and read CoreDef() just as a real
// component would.
struct Reader : CoreBehaviour {};

}  // namespace

// The content test below leaves speedRotationOnTurn out of its JSON and expects 0.158 again, so a
// changed default has to be changed in both tests.
TEST(CoreDefinition, NewRecordsStartWithTheirDefaults) {
  const CoreDef def;
  EXPECT_FLOAT_EQ(def.sectionEndingDuration, 0.5f);
  EXPECT_FLOAT_EQ(def.sectionTransitionDuration, 1.0f);
  EXPECT_FLOAT_EQ(def.maxReviveDuration, 5.0f);
  EXPECT_EQ(def.turnEachSection, 1);
  EXPECT_FALSE(def.useTurn);
  EXPECT_FLOAT_EQ(def.player.speedRecoveryTimeNorm, 3.0f);
  EXPECT_FLOAT_EQ(def.player.speedRotationOnTurn, 0.158f);
  EXPECT_EQ(DifficultyPoolElem{}.weight, 1);
  EXPECT_EQ(def.currencies.currencyMultiplier, 0);
}

// Counts 5, 10, 20 give entry 0 the indices 0 to 4, entry 1 the indices 5 to 14 and entry 2
// everything from 15 on, even 35, which is past the total. A negative index gives the first entry.
// A count of 0 makes an empty range, so {2, 0, 3} sends index 2 to entry 2. As the last entry it
// still takes the rest, so {3, 0} sends index 3 to entry 1.
TEST(CoreDefinition, LevelIndicesMapToConsecutiveRangesAndTheLastCoversTheRest) {
  struct Case {
    std::vector<int> counts;
    std::int64_t index;
    std::size_t expected;
  };
  // Cut to 32 bits this would become -1 and pick entry 0 instead of the last one, so its case
  // fails if the lookup narrows the index.
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  const std::vector<Case> cases = {
      {{5, 10, 20}, -1, 0}, {{5, 10, 20}, 0, 0},  {{5, 10, 20}, 4, 0},    {{5, 10, 20}, 5, 1}, {{5, 10, 20}, 14, 1},
      {{5, 10, 20}, 15, 2}, {{5, 10, 20}, 35, 2}, {{5, 10, 20}, huge, 2}, {{2, 0, 3}, 1, 0},   {{2, 0, 3}, 2, 2},
      {{3, 0}, 2, 0},       {{3, 0}, 3, 1},       {{3, 0}, 100, 1},       {{0}, 8, 0},
  };
  for (const Case& c : cases) {
    CoreDef def;
    for (int count : c.counts) {
      LevelDef level;
      level.levelCount = count;
      def.levels.push_back(level);
    }
    // Comparing addresses shows that GetLevel returns the stored entry itself and not an equal
    // copy.
    EXPECT_EQ(&def.GetLevel(c.index), &def.levels[c.expected])
        << "index " << c.index << " over " << c.counts.size() << " definitions";
  }
}

// With no entry to refer to, GetLevel must still return a usable reference, so a caller can read a
// level of 0 sections without a null check.
TEST(CoreDefinition, EmptyLevelTableIsReportedAndGivesAnEmptyLevel) {
  testsupport::LogCapture logs;
  const CoreDef def;
  const LevelDef& level = def.GetLevel(3);
  EXPECT_EQ(level.sectionCount, 0);
  EXPECT_TRUE(level.forcedSections.empty());
  EXPECT_EQ(logs.CountLevel(LogLevel::Error), 1);
}

TEST(CoreDefinitionLookup, ComponentFindsTheProviderOnItsObjectOrAbove) {
  // Declared before the engine, so it is destroyed after the components that point to it.
  CoreDef def;
  engine::Engine engine;
  engine::GameObject& top = engine.scene().CreateGameObject("Core");
  top.AddComponent<CoreDefProvider>().coreDef = &def;
  // The inner call makes Mid under Core and the outer one Deep under Mid, which puts the provider
  // two levels above the reader.
  engine::GameObject& deep =
      engine.scene().CreateGameObject("Deep", &engine.scene().CreateGameObject("Mid", &top.transform()).transform());
  deep.SetActive(false);  // the lookup does not care whether the object is active

  EXPECT_EQ(top.AddComponent<Reader>().CoreDef(), &def);
  EXPECT_EQ(deep.AddComponent<Reader>().CoreDef(), &def);
}

TEST(CoreDefinitionLookup, FoundDefinitionIsKeptAfterMovingUnderAnotherProvider) {
  CoreDef first, second;
  engine::Engine engine;
  engine::GameObject& a = engine.scene().CreateGameObject("A");
  a.AddComponent<CoreDefProvider>().coreDef = &first;
  engine::GameObject& b = engine.scene().CreateGameObject("B");
  b.AddComponent<CoreDefProvider>().coreDef = &second;
  engine::GameObject& child = engine.scene().CreateGameObject("Child", &a.transform());
  auto& reader = child.AddComponent<Reader>();
  // This first read is what fixes the result. Without it the read after the move would be the
  // first lookup and would start from B.
  ASSERT_EQ(reader.CoreDef(), &first);
  child.transform().SetParent(&b.transform());
  EXPECT_EQ(reader.CoreDef(), &first);
}

// A miss is not remembered: two reads without a provider give two warnings, and the same reader
// finds the definition once a provider holds one.
TEST(CoreDefinitionLookup, WithoutProviderEveryReadWarnsUntilOneIsThere) {
  testsupport::LogCapture logs;
  CoreDef def;
  engine::Engine engine;
  engine::GameObject& orphan = engine.scene().CreateGameObject("Orphan");
  auto& reader = orphan.AddComponent<Reader>();
  const engine::Object* context = nullptr;
  // The lambda writes to a local through a reference, so the sink has to be removed before that
  // local goes away.
  const int sink = engine::Log::AddSink([&](const engine::LogEntry& e) {
    if (e.message == kNoProvider) context = e.context;
  });
  EXPECT_EQ(reader.CoreDef(), nullptr);
  EXPECT_EQ(reader.CoreDef(), nullptr);
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(logs.Count(LogLevel::Warning, kNoProvider), 2);
  EXPECT_EQ(context, &reader) << "the warning names the component";

  // A provider that holds no definition yet: none, without a warning, and looked up again.
  auto& provider = orphan.AddComponent<CoreDefProvider>();
  EXPECT_EQ(reader.CoreDef(), nullptr);
  provider.coreDef = &def;
  EXPECT_EQ(reader.CoreDef(), &def);
  EXPECT_EQ(logs.Count(LogLevel::Warning, kNoProvider), 2);
}

TEST(CoreDefinitionContent, DefinitionAndSectionTemplatesLoadFromContent) {
  // The JSON names its records by "$type", so the types are registered before anything is loaded.
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  testsupport::TempDir dir;
  engine::Engine engine;
  engine::AssetDatabase db{dir.Path()};
  dir.Write("templates/straight.json", R"({"name": "Straight",
    "components": [{"$type": "Section", "difficulty": 2, "lenght": 20, "width": 8}]})");
  // "#end", "#zone", "#p0" and "#p1" refer to the ids of objects inside this template, and type 1
  // loads as typeSection::right.
  dir.Write("templates/right.json", R"({"name": "Right",
    "components": [{"$type": "Section", "type": 1, "lenght": 6, "width": 8, "endSection": "#end", "MoveZone": "#zone"}],
    "children": [
      {"name": "End", "id": "end", "transform": {"position": [4, 0, 3]}},
      {"name": "Zone", "id": "zone", "components": [{"$type": "MoveZone", "listPoints": ["#p0", "#p1"]}],
       "children": [{"name": "P0", "id": "p0"}, {"name": "P1", "id": "p1"}]}]})");
  dir.Write("templates/ground.json", R"({"name": "Ground"})");
  // initialSection and speedRotationOnTurn are left out so that the checks can see what an absent
  // key leaves behind. straight.json is named twice, in forcedSections and in sections, for the
  // identity check.
  dir.Write("defs/core.json", R"({"$type": "CoreDef",
    "player": {"runningSpeeding": 7.5, "controlTime": true},
    "EnergyTime": true, "sectionEndingDuration": 0.25,
    "currencies": {"currencyMultiplier": 3},
    "levels": [{"levelCount": 5, "sectionCount": 4, "randomDiffPool": [{"element": 2, "weight": 4}],
                "forcedSections": ["templates/straight.json"]}],
    "ground": "templates/ground.json", "useTurn": true, "turnEachSection": 2,
    "GroundRight": "templates/right.json", "sections": ["templates/straight.json", "templates/right.json"]})");

  std::string error;
  CoreDef* def = db.Load<CoreDef>("defs/core.json", &error);
  ASSERT_NE(def, nullptr) << error;
  EXPECT_FLOAT_EQ(def->player.runningSpeeding, 7.5f);
  EXPECT_TRUE(def->player.controlTime);
  EXPECT_FLOAT_EQ(def->player.speedRotationOnTurn, 0.158f) << "absent fields keep their defaults";
  EXPECT_TRUE(def->EnergyTime);
  EXPECT_FLOAT_EQ(def->sectionEndingDuration, 0.25f);
  EXPECT_EQ(def->currencies.currencyMultiplier, 3);
  EXPECT_TRUE(def->useTurn);
  EXPECT_EQ(def->turnEachSection, 2);
  ASSERT_EQ(def->levels.size(), 1u);
  const LevelDef& level = def->levels[0];
  EXPECT_EQ(level.sectionCount, 4);
  ASSERT_EQ(level.randomDiffPool.size(), 1u);
  EXPECT_EQ(level.randomDiffPool[0].element, 2);
  EXPECT_EQ(level.randomDiffPool[0].weight, 4);
  ASSERT_EQ(def->sections.size(), 2u);
  ASSERT_TRUE(def->sections[0] && def->GroundRight && def->ground);
  EXPECT_EQ(def->sections[0]->difficulty, 2);
  EXPECT_EQ(level.forcedSections[0].Get(), def->sections[0].Get()) << "one template, however it is referred to";

  const Section& right = *def->GroundRight;
  EXPECT_EQ(right.type, typeSection::right);
  // Fatal, because the lines below dereference both references.
  ASSERT_TRUE(right.endSection && right.MoveZone);
  EXPECT_EQ(right.endSection->Name(), "End");
  EXPECT_EQ(right.MoveZone->gameObject().Name(), "Zone");
  EXPECT_EQ(right.MoveZone->listPoints.size(), 2u);
  EXPECT_FALSE(def->initialSection.IsSet());
}
