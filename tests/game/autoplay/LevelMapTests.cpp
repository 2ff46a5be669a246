// Level maps: what is collected of a placed level (sections in order, hazards with their reach
// over a cycle, gems, triggers) and that taking the map leaves the level to play as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "game/autoplay/LevelMap.h"
#include "game/core/obstacles/MovingPlatforme.h"
#include "game/core/run/RunScene.h"

using namespace runtest;

namespace {

// A straight section with a sweeper at local x = -3 that slides 6 units across and back, and
// one gem.
Section& SweptSection(Content& content) {
  Section& s = content.Straight({.name = "Swept", .lenght = 3 * kTileLength, .targets = {4}});
  GameObject& mover = content.templates.CreateGameObject("Sweeper0", &s.transform());
  mover.transform().SetLocalPosition({-3, 0, 15});
  auto& platform = mover.AddComponent<MovingPlatforme>();
  platform.moveDuration = 0.5f;
  platform.moveDelta = {6, 0, 0};
  platform.local = true;
  GameObject& bar = content.templates.CreateGameObject("Sweeper", &mover.transform());
  bar.transform().SetLocalPosition({0, 1, 0});
  bar.AddComponent<Obstacle>();
  bar.AddComponent<engine::BoxCollider>().size = {2, 2, 1};
  return s;
}

struct MapWorld : RunWorld {
  GameScene g;
  MapWorld() {
    content.ForceLevel({&SweptSection(content)});
    g = BuildGame(engine, content, /*withApp=*/false);
    Frames(1);
    g.core->Warmup(0);
    Frames(1);
  }
};

}  // namespace

TEST(LevelMap, SectionsComeInLevelOrderAndASweepersReachCoversItsWholeTravel) {
  MapWorld w;
  const LevelMap map = LevelMap::Collect(*w.g.core, "Level 1");
  ASSERT_EQ(map.sections.size(), 3u);
  EXPECT_EQ(map.sections[0].name, "Initial");
  EXPECT_EQ(map.sections[1].name, "Swept");
  EXPECT_EQ(map.sections[2].name, "Final");
  // Each section starts where the one before ended.
  EXPECT_NEAR(map.sections[1].worldStart.y, map.sections[0].worldEnd.y, 1e-3f);

  const auto sweeper = std::find_if(map.hazards.begin(), map.hazards.end(),
                                    [](const LevelMap::Hazard& h) { return h.kind == HazardKind::Sweeper; });
  ASSERT_NE(sweeper, map.hazards.end());
  EXPECT_EQ(sweeper->section, 1);
  float standLeft = 1e9f, reachLeft = 1e9f, reachRight = -1e9f;
  for (engine::Vec2 p : sweeper->outline) standLeft = std::min(standLeft, p.x);
  for (const auto& pose : sweeper->sweep)
    for (engine::Vec2 p : pose) {
      reachLeft = std::min(reachLeft, p.x);
      reachRight = std::max(reachRight, p.x);
      EXPECT_NEAR(p.y, 15, 0.5f + 1e-3f);  // it moves across the path, never along it
    }
  // The bar is 2 wide: from -4 where it stands to 4 at the far end of its slide.
  EXPECT_NEAR(standLeft, -4, 1e-3f);
  EXPECT_NEAR(reachLeft, -4, 1e-3f);
  EXPECT_NEAR(reachRight, 4, 0.05f);
  EXPECT_LT(sweeper->verticalTravel, 1e-3f);

  const auto gems = std::count_if(map.marks.begin(), map.marks.end(), [](const LevelMap::Mark& m) {
    return m.kind == LevelMap::MarkKind::Gem && m.section == 1;
  });
  EXPECT_EQ(gems, 1);
  EXPECT_TRUE(std::any_of(map.marks.begin(), map.marks.end(), [](const LevelMap::Mark& m) {
    return m.kind == LevelMap::MarkKind::Finish && m.section == 2;
  }));
}

TEST(LevelMap, TakingTheMapLeavesTheLevelToPlayFrameForFrameAsWithout) {
  // The platform's place each frame once the level starts, with the map taken before or not.
  auto play = [](bool takeMap) {
    MapWorld w;
    MovingPlatforme* placed = nullptr;
    std::vector<MovingPlatforme*> platforms;
    w.engine.scene().FindComponents(platforms);
    for (MovingPlatforme* p : platforms)
      if (p->gameObject().activeInHierarchy()) placed = p;
    std::vector<float> xs;
    if (!placed) return xs;
    const float before = placed->transform().position().x;
    if (takeMap) {
      (void)LevelMap::Collect(*w.g.core, "Level 1");
      EXPECT_FALSE(placed->Started());
      EXPECT_EQ(placed->transform().position().x, before);
    }
    // The level's start, as the obstacle controller makes it when a run starts.
    w.g.obstacles->Init();
    for (int frame = 0; frame < 120; ++frame) {
      w.Frames(1);
      xs.push_back(placed->transform().position().x);
    }
    return xs;
  };
  const std::vector<float> mapped = play(true), plain = play(false);
  ASSERT_EQ(mapped.size(), 120u);
  EXPECT_EQ(mapped, plain);
  EXPECT_GT(*std::max_element(plain.begin(), plain.end()) - plain.front(), 4)
      << "the platform never slid, so the comparison shows nothing";
}

TEST(LevelMap, APointIsPlacedInTheSectionWhoseGroundHoldsIt) {
  MapWorld w;
  LevelMap map = LevelMap::Collect(*w.g.core, "Level 1");
  const engine::Transform& swept = w.g.core->CurrentLevel()[1]->transform();
  const engine::Vec3 onIt = swept.TransformPoint({1, 0, 10});
  EXPECT_EQ(map.SectionAt({onIt.x, onIt.z}, 0), 1);
  const engine::Vec2 local = map.InSection(1, onIt.x, onIt.y, onIt.z);
  EXPECT_NEAR(local.x, 1, 1e-3f);
  EXPECT_NEAR(local.y, 10, 1e-3f);
  const engine::Vec3 far = swept.TransformPoint({40, 0, 10});
  EXPECT_EQ(map.SectionAt({far.x, far.z}, 1), -1);

  w.g.core->Go();
  w.Frames(2);
  map.AddRunner(*w.g.core, true);
  ASSERT_EQ(map.track.size(), 1u);
  EXPECT_EQ(map.track[0].section, 0);
  EXPECT_TRUE(map.track[0].held);
}
