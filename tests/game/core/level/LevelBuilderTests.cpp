// Placement of a level: positions, ground tiles and rounded lengths of straight sections, the
// yaw after turn pieces, exits with and without end markers, the exit direction written into
// each placed turn zone, and what a broken definition still lets through.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LevelKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/platform/Random.h"
#include "engine/platform/RandomSource.h"
#include "game/core/level/LevelBuilder.h"
#include "game/core/level/LevelGenerator.h"
#include "support/LogCapture.h"

using engine::Quat;
using engine::Ref;
using engine::Vec3;
using leveltest::LevelKit;
using SectionList = std::vector<Ref<Section>>;

namespace {

// Expected values are written with at most four decimals and compared with sums of floats, so the
// tolerance has to be wider than that rounding.
constexpr float kEps = 1e-3f;

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// Compares rotations instead of yaw numbers. The local rotation is also the world rotation here,
// since Place() puts the level root at the top of the scene without a turn.
void ExpectYaw(const Section& s, float yaw) {
  EXPECT_LT(Quat::Angle(s.transform().localRotation(), Quat::Euler(0, yaw, 0)), 0.01f)
      << s.gameObject().Name() << " should be turned by " << yaw;
}

// Picks direct children by the name "Ground", which leaves out end markers and turn zones. The
// result keeps child order, so index 0 is expected to be the tile nearest the section's start.
std::vector<engine::Transform*> Tiles(const Section& s) {
  std::vector<engine::Transform*> tiles;
  for (engine::Transform* child : s.transform().children())
    if (child->gameObject().Name() == "Ground") tiles.push_back(child);
  return tiles;
}

// The level kit must outlive the engine's teardown of the clones, so it is declared first.
struct Placement {
  LevelKit kit;
  engine::Engine engine;
  engine::Transform* root = nullptr;
  SectionList placed;

  // Reads kit.def as it is at the call, so a test sets useTurn and makes the ground template
  // first. The root has no container, which makes positions under it equal to world positions.
  void Place(const SectionList& prefabs) {
    root = &LevelBuilder::CreateLevelRoot(nullptr);
    LevelBuilder::CreateAllSection(kit.def, prefabs, *root, placed);
  }
};

}  // namespace

// A tile is 9.8868 long and a length is rounded up to whole tiles: 20 needs 3 tiles and becomes
// 29.6604, while 5 needs 1 and becomes 9.8868. Length 0 stays 0 and gets no tile.
TEST(LevelPlacement, StraightSectionsAreRoundedToWholeTilesAndLaidEndToEnd) {
  Placement p;
  p.kit.MakeGround();
  Section& a = p.kit.Make({.name = "A", .lenght = 20});
  Section& b = p.kit.Make({.name = "B", .lenght = 0});
  // Exactly one tile long: the rounding must not push it up to two.
  Section& c = p.kit.Make({.name = "C", .lenght = LevelBuilder::lenghtGround});
  Section& d = p.kit.Make({.name = "D", .lenght = 5});
  p.Place({&a, &b, &c, &d});

  ASSERT_EQ(p.placed.size(), 4u);
  struct Expect {
    const char* name;
    float z;
    float lenght;
    std::size_t tiles;
  };
  // Each z is the sum of the rounded lengths before it, so B adds nothing and C starts where B
  // does, while D starts at 29.6604 + 9.8868 = 39.5472.
  const Expect expected[] = {
      {"A", 0, 29.6604f, 3}, {"B", 29.6604f, 0, 0}, {"C", 29.6604f, 9.8868f, 1}, {"D", 39.5472f, 9.8868f, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    const Section& s = *p.placed[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(s.gameObject().Name(), expected[i].name) << "the clone keeps the template's exact name";
    EXPECT_EQ(s.transform().parent(), p.root);
    ExpectNear(s.transform().position(), {0, 0, expected[i].z}, "section start");
    EXPECT_NEAR(s.lenght, expected[i].lenght, kEps);
    EXPECT_EQ(Tiles(s).size(), expected[i].tiles);
  }
  const auto tiles = Tiles(*p.placed[0]);
  ASSERT_EQ(tiles.size(), 3u);
  // Centres lie half a tile, 4.9434, past the section's start and then one tile of 9.8868 apart.
  const float tileZ[] = {4.9434f, 14.8302f, 24.717f};
  for (std::size_t k = 0; k < 3; ++k) ExpectNear(tiles[k]->localPosition(), {0, 0, tileZ[k]}, "tile centre");
  EXPECT_FLOAT_EQ(a.lenght, 20.0f) << "the template keeps its length";
  EXPECT_TRUE(Tiles(a).empty()) << "tiles go under the clone only";
}

// useTurn is not set here, so a turn piece advances the run by its own length: N1 is rounded to
// 19.7736, the piece adds 6, and N2 starts at 25.7736.
TEST(LevelPlacement, WithoutTurnsTurnPiecesAreStraightAndKeepTheirZoneAndRotation) {
  Placement p;
  p.kit.MakeGround();
  Section& n1 = p.kit.Make({.name = "N1", .lenght = 10});
  Section& turn = p.kit.MakeTurn("R", typeSection::right, 6, 8);
  Section& n2 = p.kit.Make({.name = "N2", .lenght = 10});
  // A yaw other than 0 tells a kept template rotation from one that was reset to the run's
  // heading.
  n2.transform().SetLocalRotation(Quat::Euler(0, 30, 0));
  p.Place({&n1, &turn, &n2});

  ASSERT_EQ(p.placed.size(), 3u);
  const Section& placedTurn = *p.placed[1];
  ExpectNear(placedTurn.transform().position(), {0, 0, 19.7736f}, "turn piece start");
  EXPECT_FLOAT_EQ(placedTurn.lenght, 6.0f) << "turn pieces are not rounded";
  EXPECT_TRUE(Tiles(placedTurn).empty());
  ExpectNear(placedTurn.MoveZone->movePosEnd, leveltest::kTemplateExit, "untouched zone");
  ExpectNear(p.placed[2]->transform().position(), {0, 0, 25.7736f}, "after the turn piece");
  ExpectYaw(*p.placed[2], 30);
}

// Without an end marker a turn moves the run on by half the piece's length along the old heading
// and half its width along the new one. From (0, 0, 19.7736) a right turn gives x = 8 / 2 = 4 and
// z = 19.7736 + 6 / 2 = 22.7736. The next section adds 19.7736 in x, and a left turn from there
// adds 3 in x and 4 in z.
TEST(LevelPlacement, TurnPiecesTurnTheSectionsAfterThemAndGetTheirExitDirection) {
  using T = typeSection;
  struct Case {
    const char* label;
    std::vector<T> turns;      // placed as N, turn, N, turn, ..., N
    std::vector<Vec3> starts;  // of every placed section, in order
    // A turn piece keeps the heading the run arrives with; the section after it is the first to
    // show the new one. That is why right then left reads 0, 0, 90, 90, 0.
    std::vector<float> yaws;
    // A unit vector in world space along the heading after the turn, not a point: a left turn from
    // a run along +x gives (0, 0, 1).
    std::vector<Vec3> exits;  // movePosEnd of each placed turn piece
    // Half a tile past that section's start along its new heading, as in 4 + 4.9434 = 8.9434 for a
    // right turn.
    Vec3 firstTileAfterTurn;  // world centre of the first tile of the section after the first turn
    Vec3 finalForward;
  };
  // Straight sections are 10 long (rounded to 19.7736), turn pieces 6 long and 8 wide.
  const std::vector<Case> cases = {
      {"right then left",
       {T::right, T::left},
       {{0, 0, 0}, {0, 0, 19.7736f}, {4, 0, 22.7736f}, {23.7736f, 0, 22.7736f}, {26.7736f, 0, 26.7736f}},
       {0, 0, 90, 90, 0},
       {{1, 0, 0}, {0, 0, 1}},
       {8.9434f, 0, 22.7736f},
       {0, 0, 1}},
      {"left then right",
       {T::left, T::right},
       {{0, 0, 0}, {0, 0, 19.7736f}, {-4, 0, 22.7736f}, {-23.7736f, 0, 22.7736f}, {-26.7736f, 0, 26.7736f}},
       {0, 0, -90, -90, 0},
       {{-1, 0, 0}, {0, 0, 1}},
       {-8.9434f, 0, 22.7736f},
       {0, 0, 1}},
      {"a left-right pair, then a right-left pair: the side sign is back to +x",
       {T::left, T::right, T::right, T::left},
       {{0, 0, 0},
        {0, 0, 19.7736f},
        {-4, 0, 22.7736f},
        {-23.7736f, 0, 22.7736f},
        {-26.7736f, 0, 26.7736f},
        {-26.7736f, 0, 46.5472f},
        {-22.7736f, 0, 49.5472f},
        {-3, 0, 49.5472f},
        {0, 0, 53.5472f}},
       {0, 0, -90, -90, 0, 0, 90, 90, 0},
       {{-1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}},
       {-8.9434f, 0, 22.7736f},
       {0, 0, 1}},
      {"two lefts, as a forced level may hold: the run ends up heading along -z",
       {T::left, T::left},
       {{0, 0, 0}, {0, 0, 19.7736f}, {-4, 0, 22.7736f}, {-23.7736f, 0, 22.7736f}, {-26.7736f, 0, 18.7736f}},
       {0, 0, -90, -90, -180},
       {{-1, 0, 0}, {0, 0, -1}},
       {-8.9434f, 0, 22.7736f},
       {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new kit and engine for each case, so no clone or changed template carries over to the next
    // one.
    Placement p;
    p.kit.MakeGround();
    p.kit.def.useTurn = true;
    Section& n = p.kit.Make({.name = "N", .lenght = 10});
    Section& right = p.kit.MakeTurn("R", T::right);
    Section& left = p.kit.MakeTurn("L", T::left);
    SectionList prefabs = {&n};
    for (T turn : c.turns) {
      prefabs.push_back(turn == T::right ? &right : &left);
      prefabs.push_back(&n);
    }
    p.Place(prefabs);

    // Fatal, because the loop indexes starts and yaws by placed section.
    ASSERT_EQ(p.placed.size(), c.starts.size());
    // Moves on at turn pieces alone, since exits has no entry for straight sections.
    std::size_t turnIndex = 0;
    for (std::size_t i = 0; i < p.placed.size(); ++i) {
      const Section& s = *p.placed[i];
      ExpectNear(s.transform().position(), c.starts[i], "start of section " + std::to_string(i));
      ExpectYaw(s, c.yaws[i]);
      if (s.type != T::norm) {
        ExpectNear(s.MoveZone->movePosEnd, c.exits[turnIndex], "exit of turn " + std::to_string(turnIndex));
        ++turnIndex;
      }
    }
    ExpectNear(p.placed.back()->transform().forward(), c.finalForward, "heading at the end");
    // Index 2 is the section right after the first turn. Its length of 10 takes two tiles, and the
    // count is checked before the first one is read.
    ASSERT_EQ(Tiles(*p.placed[2]).size(), 2u);
    ExpectNear(Tiles(*p.placed[2])[0]->position(), c.firstTileAfterTurn, "tiles turn with their section");
    ExpectNear(right.MoveZone->movePosEnd, leveltest::kTemplateExit, "the template's zone is never written");
    ExpectNear(left.MoveZone->movePosEnd, leveltest::kTemplateExit, "the template's zone is never written");
  }
}

// A marker replaces the half-length and half-width step. The right piece stands unturned at (0, 0,
// 19.7736), so its marker (5, 0, 7) puts the next start at (5, 0, 26.7736) instead of (4, 0,
// 22.7736). The left piece already has a yaw of 90 when its marker is read, so reading it before
// placement would give a wrong start.
TEST(LevelPlacement, EndMarkerOfATurnPieceIsReadAfterItWasPlacedAndTurned) {
  Placement p;
  p.kit.MakeGround();
  p.kit.def.useTurn = true;
  Section& n = p.kit.Make({.name = "N", .lenght = 10});
  Section& right = p.kit.Make({.name = "R",
                               .type = typeSection::right,
                               .lenght = 6,
                               .width = 8,
                               .withEnd = true,
                               .endLocal = {5, 0, 7},
                               .withZone = true});
  Section& left = p.kit.Make({.name = "L",
                              .type = typeSection::left,
                              .lenght = 6,
                              .width = 8,
                              .withEnd = true,
                              .endLocal = {-2, 0, 6},
                              .withZone = true});
  p.Place({&n, &right, &n, &left, &n});

  ASSERT_EQ(p.placed.size(), 5u);
  ExpectNear(p.placed[2]->transform().position(), {5, 0, 26.7736f}, "after the right turn: its marker");
  ExpectNear(p.placed[3]->transform().position(), {24.7736f, 0, 26.7736f}, "along +x");
  // The left piece is turned by 90 degrees, so its marker's local (-2, 0, 6) lies at (+6, 0, +2).
  ExpectNear(p.placed[4]->transform().position(), {30.7736f, 0, 28.7736f}, "after the left turn: its marker");
  ExpectYaw(*p.placed[4], 0);
  // The exit direction follows the heading after the turn, not the place of the marker.
  ExpectNear(p.placed[3]->MoveZone->movePosEnd, {0, 0, 1}, "exit of the left turn");
}

// The root stays a child of the container, so its local placement has to cancel the container's
// offset and yaw. Both are non-zero here, so a root that merely inherited them would fail.
TEST(LevelPlacement, LevelRootSitsAtTheWorldOriginUnderAMovedContainer) {
  // Declared before the engine for the same reason as in Placement.
  LevelKit kit;
  engine::Engine engine;
  engine::GameObject& container = engine.scene().CreateGameObject("Dynamic");
  container.transform().SetPosition({3, 4, 5});
  container.transform().SetRotation(Quat::Euler(0, 45, 0));
  engine::Transform& root = LevelBuilder::CreateLevelRoot(&container.transform());
  EXPECT_EQ(root.gameObject().Name(), "Level");
  EXPECT_EQ(root.parent(), &container.transform());
  ExpectNear(root.position(), {0, 0, 0}, "level root");
  EXPECT_LT(Quat::Angle(root.rotation(), Quat::Identity()), 0.01f);

  // Section starts are world positions, whatever the container's placement.
  Section& s = kit.Make({.name = "A", .lenght = 0});
  SectionList placed;
  LevelBuilder::CreateAllSection(kit.def, {&s, &s}, root, placed);
  ExpectNear(placed[1]->transform().position(), {0, 0, 0}, "a section of length 0 advances by 0");
}

// Three faults in one level: no ground template, an unset entry and a turn piece without a zone.
// Each is logged and none stops the run, so the sections after them still get their positions.
TEST(LevelPlacement, BrokenContentIsLoggedAndTheRestIsStillPlaced) {
  testsupport::LogCapture logs;
  Placement p;
  p.kit.def.useTurn = true;  // and no ground tile template
  Section& n = p.kit.Make({.name = "N", .lenght = 10});
  Section& zoneless = p.kit.Make({.name = "Bare", .type = typeSection::right, .lenght = 6, .width = 8});
  // The unset entry has index 1 in this list, and the message names that index. In placed the
  // later sections move up by one, so "Bare" is placed[1].
  p.Place({&n, nullptr, &zoneless, &n});

  ASSERT_EQ(p.placed.size(), 3u) << "the unset entry is left out";
  EXPECT_NEAR(p.placed[0]->lenght, 19.7736f, kEps) << "still rounded without a tile to lay";
  ExpectNear(p.placed[1]->transform().position(), {0, 0, 19.7736f}, "after the unset entry");
  // Same step as for a turn piece with a zone: 8 / 2 to the side and 6 / 2 ahead of 19.7736.
  ExpectNear(p.placed[2]->transform().position(), {4, 0, 22.7736f}, "the zoneless turn still turns the run");
  ExpectYaw(*p.placed[2], 90);
  EXPECT_TRUE(logs.Contains("Level section 1 has no template"));
  EXPECT_TRUE(logs.Contains("\"Bare\" has no MoveZone"));
  // One error for each fault, although both "N" clones lack their tiles.
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Error), 3) << "the missing ground tile is reported once";
}

TEST(LevelPlacement, DrawnLevelsWithTurnsHeadAlongZAfterEveryPair) {
  testsupport::LogCapture quiet;  // pool refills log a line each
  for (int seed : {3, 11, 42}) {
    SCOPED_TRACE(seed);
    // Two sources need a seed: the shared one, which decides the first side of each turn pair, and
    // the local one below, which draws the sections.
    engine::RandomSource::FixSeed(seed);
    Placement p;
    p.kit.MakeFullLevel(30, 3, 4, true);
    engine::Random random(seed);
    SectionList prefabs;
    LevelGenerator::GenerateLevel(p.kit.def, 0, random, nullptr, prefabs);
    p.Place(prefabs);

    // Equal sizes mean that the draw left no unset entry, since placement would have dropped it.
    ASSERT_EQ(p.placed.size(), prefabs.size());
    // Counts the turn pieces met so far. An even count means that every pair is closed, so the run
    // must be back on +z.
    int turnsPassed = 0;
    for (const Ref<Section>& s : p.placed) {
      // Skipped because a turn piece still has the heading from before its own turn, while the
      // count already includes it.
      if (s->type != typeSection::norm) {
        ++turnsPassed;
        continue;
      }
      const Vec3 forward = s->transform().forward();
      if (turnsPassed % 2 == 0)
        ExpectNear(forward, {0, 0, 1}, s->gameObject().Name() + " after a pair");
      else
        EXPECT_NEAR(std::abs(forward.x), 1.0f, kEps) << s->gameObject().Name() << " between two turns";
    }
    EXPECT_EQ(turnsPassed, 27) << "28 drawn sections: a turn after every one but the last";
    EXPECT_EQ(p.placed.back()->gameObject().Name(), "F");
  }
}
