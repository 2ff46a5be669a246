// The level draw: the shape of a level (initial, drawn, turn pairs, safe zones, final), the
// difficulty pools by position, the per-level section pool and its refills, forced levels, and
// the turn side taken from the shared random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "LevelKit.h"
#include "engine/platform/Random.h"
#include "engine/platform/RandomSource.h"
#include "game/core/level/LevelGenerator.h"
#include "support/LogCapture.h"

using engine::LogLevel;
using engine::Ref;
using leveltest::LevelKit;
using SectionList = std::vector<Ref<Section>>;

namespace {

// Scripted answers: Next(min, max) is the pool draw's r, Next() the uniform list pick (taken
// modulo the candidate count). Unscripted calls answer the lowest value.
class ScriptedRandom : public engine::Random {
 public:
  // Answers are taken from the front and returned unchecked, so a scripted value outside the asked
  // range would reach the generator as it is.
  std::deque<int> ranges;
  std::deque<int> picks;
  std::vector<int> askedMax;  // exclusive bound of every Next(min, max): the pool's W + 1
  // Counts the uniform picks, so a test can show that a forced level makes none.
  int pickCalls = 0;

  int Next(int minValue, int maxValue) override {
    // Recorded before the answer is taken, so unscripted calls are counted as well.
    askedMax.push_back(maxValue);
    return Take(ranges, minValue);
  }
  int Next() override {
    ++pickCalls;
    return Take(picks, 0);
  }
  double NextDouble() override {
    // A non-fatal failure: the test is marked as failed but runs on with 0.
    ADD_FAILURE() << "the level draw never asks for a double";
    return 0;
  }

 private:
  static int Take(std::deque<int>& queue, int fallback) {
    if (queue.empty()) return fallback;
    const int v = queue.front();
    queue.pop_front();
    return v;
  }
};

std::vector<std::string> Names(const SectionList& list) {
  std::vector<std::string> names;
  for (const Ref<Section>& s : list) names.push_back(s ? s->gameObject().Name() : "<none>");
  return names;
}

// One letter per entry: I, F, S as named, T for either turn piece, D for a drawn section.
std::string Shape(const SectionList& list) {
  std::string shape;
  for (const std::string& n : Names(list))
    shape += (n == "I" || n == "F" || n == "S") ? n[0] : (n == "L" || n == "R") ? 'T' : 'D';
  return shape;
}

// Keeps only the turn pieces, in level order, so index 0 and 1 are the first pair, 2 and 3 the
// second.
std::string Turns(const SectionList& list) {
  std::string turns;
  for (const std::string& n : Names(list))
    if (n == "L" || n == "R") turns += n;
  return turns;
}

class LevelDraw : public ::testing::Test {
 protected:
  void SetUp() override { engine::RandomSource::FixSeed(77); }
};

}  // namespace

TEST_F(LevelDraw, LevelShapeFollowsCountsTurnsAndSafeZones) {
  struct Case {
    const char* label;
    // Counts the initial, drawn and final sections, but not turn pieces or safe zones: 5 with both
    // ends leaves three to draw.
    int sectionCount;
    bool initial, final, useTurn, safeZone;
    int turnEachSection;
    std::string shape;
  };
  // Example with a count of 7 and a turn every second section: five sections are drawn, turns
  // follow the second and the fourth, and the fifth gets none because it is the last. A count too
  // small for both ends draws nothing, and the ends are still placed.
  const std::vector<Case> cases = {
      {"no turns", 5, true, true, false, true, 1, "IDDDF"},
      {"turn after every drawn section but the last", 5, true, true, true, true, 1, "IDTSDTSDF"},
      {"no safe zone", 5, true, true, true, false, 1, "IDTDTDF"},
      {"a turn every second section", 7, true, true, true, true, 2, "IDDTSDDTSDF"},
      {"turnEachSection 0 acts as 1", 4, false, false, true, false, 0, "DTDTDTD"},
      {"no initial section: drawing starts at 0", 3, false, true, false, false, 1, "DDF"},
      {"count covering only initial and final", 2, true, true, true, true, 1, "IF"},
      {"count below initial and final", 1, true, true, true, true, 1, "IF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LevelKit kit;
    // Eight sections of one difficulty are more than the five that the longest case draws, so no
    // refill is needed here.
    kit.MakeFullLevel(c.sectionCount, 1, 8, c.useTurn);
    kit.def.turnEachSection = c.turnEachSection;
    if (!c.initial) kit.def.initialSection = nullptr;
    if (!c.final) kit.def.finalSection = nullptr;
    if (!c.safeZone) kit.def.SafeZoneAfterTurn = nullptr;
    // Left unscripted: the shape depends on how many sections are drawn, not on which ones.
    ScriptedRandom random;
    SectionList level;
    LevelGenerator::GenerateLevel(kit.def, 0, random, nullptr, level);
    EXPECT_EQ(Shape(level), c.shape);
    // Every drawn section costs exactly one difficulty draw; turns never touch this generator.
    EXPECT_EQ(static_cast<int>(random.askedMax.size()),
              static_cast<int>(std::count(c.shape.begin(), c.shape.end(), 'D')));
  }
}

TEST_F(LevelDraw, FirstTurnOfAPairComesFromTheSharedSourceAndTheSecondIsOpposite) {
  bool sawLeftFirst = false, sawRightFirst = false;
  for (int seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    engine::RandomSource::FixSeed(seed);
    // A shared-source draw of 1 means left, 0 right.
    const char firstOfPair1 = engine::RandomSource::Range(0, 2) == 1 ? 'L' : 'R';
    const char firstOfPair2 = engine::RandomSource::Range(0, 2) == 1 ? 'L' : 'R';
    // Rewinds the source after the two expected values were read, so the generator gets the same
    // ones. It draws once per pair; an extra draw for the second turn would shift the value that
    // decides turns[2].
    engine::RandomSource::FixSeed(seed);

    LevelKit kit;
    kit.MakeFullLevel(7, 1, 8, true);  // five drawn sections: four turns, two pairs
    ScriptedRandom random;
    SectionList level;
    LevelGenerator::GenerateLevel(kit.def, 0, random, nullptr, level);
    const std::string turns = Turns(level);
    // Asserted, because the four characters are indexed below.
    ASSERT_EQ(turns.size(), 4u);
    EXPECT_EQ(turns[0], firstOfPair1);
    EXPECT_NE(turns[1], turns[0]);
    EXPECT_EQ(turns[2], firstOfPair2);
    EXPECT_NE(turns[3], turns[2]);
    (turns[0] == 'L' ? sawLeftFirst : sawRightFirst) = true;
  }
  // Guards the test itself: if all twelve seeds gave the same side, the checks above could not
  // tell a drawn side from a fixed one.
  EXPECT_TRUE(sawLeftFirst && sawRightFirst) << "both sides are drawn";
}

TEST_F(LevelDraw, AlternativePoolServesOddPositionsOnly) {
  struct Case {
    const char* label;
    bool initial;
    bool altPool;
    std::vector<int> difficulties;  // of the three drawn sections, in order
  };
  // The main pool holds difficulty 1 (weight 1, so r is asked below 2), the alternative one
  // difficulty 2 (weight 3, asked below 4).
  const std::vector<Case> cases = {
      {"with an initial section the first draw sits at position 1", true, true, {2, 1, 2}},
      {"without one it sits at position 0", false, true, {1, 2, 1}},
      {"an empty alternative pool is never used", true, false, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LevelKit kit;
    // Three sections per difficulty are just enough for the last case, which draws all three from
    // difficulty 1.
    for (int d = 1; d <= 2; ++d)
      for (int n = 0; n < 3; ++n)
        kit.def.sections.push_back(&kit.Make({.name = "d" + std::to_string(d) + std::to_string(n), .difficulty = d}));
    if (c.initial) kit.def.initialSection = &kit.Make({.name = "I"});
    kit.def.finalSection = &kit.Make({.name = "F"});
    LevelDef level;
    // Keeps the number of drawn sections at three: 5 less both ends, or 4 less the final one.
    level.sectionCount = c.initial ? 5 : 4;
    level.randomDiffPool = {{1, 1}};
    if (c.altPool) level.randomDiffPoolAlt = {{2, 3}};
    kit.def.levels = {level};

    ScriptedRandom random;
    // This call returns the drawn sections only. The initial section is not in the list, but it
    // still shifts the first draw to position 1.
    SectionList list = LevelGenerator::GetLevelSectionList(kit.def, 0, random);
    std::vector<int> difficulties, expectedAsked;
    for (const Ref<Section>& s : list) difficulties.push_back(s->difficulty);
    // The bound is the pool's total weight plus 1, so it also shows which pool was asked: 1 + 1 =
    // 2 for the main one, 3 + 1 = 4 for the alternative.
    for (int d : c.difficulties) expectedAsked.push_back(d == 1 ? 2 : 4);
    EXPECT_EQ(difficulties, c.difficulties);
    EXPECT_EQ(random.askedMax, expectedAsked);
  }
}

TEST_F(LevelDraw, SectionRepeatsOnlyAfterItsWholeDifficultyWasDrawn) {
  testsupport::LogCapture logs;
  LevelKit kit;
  for (const char* name : {"A", "B", "C"}) kit.def.sections.push_back(&kit.Make({.name = name, .difficulty = 1}));
  // Its difficulty is not in the level's pool, so X must not turn up, not even when difficulty 1
  // runs dry.
  kit.def.sections.push_back(&kit.Make({.name = "X", .difficulty = 2}));
  LevelDef level;
  // Neither an initial nor a final section is set, so all six are drawn: twice the three that
  // difficulty 1 holds.
  level.sectionCount = 6;
  level.randomDiffPool = {{1, 1}};
  kit.def.levels = {level};

  ScriptedRandom random;
  random.picks = {1, 1};  // B of [A, B, C], then C of [A, C]; a single candidate costs no pick
  SectionList list = LevelGenerator::GetLevelSectionList(kit.def, 0, random);
  // After B, C, A the difficulty ran dry: it is refilled with all of A, B, C, and A comes
  // again (first of the refill), then the rest of the refill in pool order.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "C", "A", "A", "B", "C"}));
  // The one refill comes with the fourth draw. The sixth empties the pool again, but no further
  // draw asks for it.
  EXPECT_EQ(logs.Count(LogLevel::Info, "No more section with diff 1"), 1);
  // Running dry is normal; the warning is kept for a difficulty that no section has.
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 0);
}

TEST_F(LevelDraw, DifficultyThatNoSectionHasFallsBackToAllSections) {
  testsupport::LogCapture logs;
  LevelKit kit;
  kit.def.sections = {&kit.Make({.name = "A", .difficulty = 1}), &kit.Make({.name = "B", .difficulty = 2})};
  LevelDef level;
  level.sectionCount = 1;
  level.randomDiffPool = {{9, 1}};
  kit.def.levels = {level};

  ScriptedRandom random;
  // Picks the second of all sections, [A, B], which shows that the fallback is not tied to one
  // difficulty.
  random.picks = {1};
  // Level 7 lies past the only definition, which is used all the same; the warning names the level
  // number that was passed in.
  SectionList list = LevelGenerator::GetLevelSectionList(kit.def, 7, random);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B"}));
  EXPECT_EQ(logs.Count(LogLevel::Info, "No more section with diff 9"), 1);
  EXPECT_EQ(logs.Count(LogLevel::Warning,
                       "No section with difficulty 9 found, referenced in level 7. Will use random other difficulty"),
            1);
}

TEST_F(LevelDraw, EmptyDifficultyPoolDrawsDifficultyZero) {
  testsupport::LogCapture logs;
  LevelKit kit;
  kit.def.sections = {&kit.Make({.name = "A", .difficulty = 1}), &kit.Make({.name = "Zero", .difficulty = 0})};
  LevelDef level;
  level.sectionCount = 1;
  // The difficulty pool stays empty, so its total weight is 0.
  kit.def.levels = {level};
  ScriptedRandom random;
  EXPECT_EQ(Names(LevelGenerator::GetLevelSectionList(kit.def, 0, random)), (std::vector<std::string>{"Zero"}));
  // The draw is still made, with a bound of 0 + 1 = 1.
  EXPECT_EQ(random.askedMax, (std::vector<int>{1}));
  // A section of difficulty 0 exists, so neither a refill nor the fallback is reported.
  EXPECT_EQ(logs.CountLevel(LogLevel::Info), 0);
}

TEST_F(LevelDraw, ForcedListsReplaceTheDrawWithoutTurns) {
  // The last block draws seven sections from a pool of four, which logs a refill.
  testsupport::LogCapture quiet;
  LevelKit kit;
  kit.MakeFullLevel(9, 1, 4, true);
  Section& a = kit.Make({.name = "A"});
  Section& b = kit.Make({.name = "B"});

  {
    SCOPED_TRACE("the level definition's forced sections");
    LevelKit forcedKit;
    forcedKit.MakeFullLevel(9, 1, 4, true);
    // A turn piece in a forced list stays where it was put. No further turns or safe zones are
    // added, although the kit has turns switched on.
    forcedKit.def.levels[0].forcedSections = {&forcedKit.Make({.name = "A"}), forcedKit.def.GroundRight};
    ScriptedRandom random;
    SectionList level;
    LevelGenerator::GenerateLevel(forcedKit.def, 0, random, nullptr, level);
    EXPECT_EQ(Names(level), (std::vector<std::string>{"I", "A", "R", "F"}));
    EXPECT_TRUE(random.askedMax.empty() && random.pickCalls == 0) << "nothing is drawn";
  }
  {
    SCOPED_TRACE("a one-shot forced list");
    ScriptedRandom random;
    // The order differs from the order of creation, so the result shows that the list's own order
    // is kept.
    const SectionList force = {&b, &a};
    SectionList level;
    LevelGenerator::GenerateLevel(kit.def, 0, random, &force, level);
    EXPECT_EQ(Names(level), (std::vector<std::string>{"I", "B", "A", "F"}));
    EXPECT_TRUE(random.askedMax.empty());
  }
  {
    SCOPED_TRACE("an empty forced list draws as usual");
    ScriptedRandom random;
    const SectionList none;
    SectionList level = {&a};  // replaced, not appended to
    LevelGenerator::GenerateLevel(kit.def, 0, random, &none, level);
    // A count of 9 leaves seven drawn sections and six turns, each followed by a safe zone.
    EXPECT_EQ(Shape(level), "IDTSDTSDTSDTSDTSDTSDF");
  }
}

TEST_F(LevelDraw, LevelIndexChoosesTheLevelDefinition) {
  LevelKit kit;
  kit.MakeFullLevel(3, 1, 8, false);
  // The copy keeps a levelCount of 1, so level 0 belongs to the first definition and level 1 to
  // the second.
  LevelDef longer = kit.def.levels[0];
  longer.sectionCount = 6;
  kit.def.levels.push_back(longer);
  ScriptedRandom random;
  SectionList level;
  LevelGenerator::GenerateLevel(kit.def, 0, random, nullptr, level);
  EXPECT_EQ(Shape(level), "IDF");
  // The same list is passed again, and the result must replace the three sections of the first
  // call.
  LevelGenerator::GenerateLevel(kit.def, 1, random, nullptr, level);
  EXPECT_EQ(Shape(level), "IDDDDF");
}

TEST_F(LevelDraw, DefinitionWithoutSectionsGivesAnUndrawnLevelAndAnError) {
  testsupport::LogCapture logs;
  LevelKit kit;
  // With perDifficulty 0 the level's pool names difficulty 1, but there is no section at all, so
  // even the fallback to other difficulties has nothing to offer.
  kit.MakeFullLevel(5, 1, 0, false);
  ScriptedRandom random;
  SectionList level;
  LevelGenerator::GenerateLevel(kit.def, 0, random, nullptr, level);
  EXPECT_EQ(Names(level), (std::vector<std::string>{"I", "F"}));
  // Matches the three sections that a count of 5 leaves to draw between the two ends.
  EXPECT_EQ(logs.CountLevel(LogLevel::Error), 3);
}
