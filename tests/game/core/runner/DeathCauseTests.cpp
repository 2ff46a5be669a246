// What the game-over screen and analytics say killed the runner: the kind of the hazard
// touched, told from its name or its parents' (up to its section), each with a text in the
// shipped English locale (which every other locale must match).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/GameTypes.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/def/Section.h"
#include "game/core/obstacles/Bullet.h"
#include "game/core/runner/DeathCause.h"
#include "toolkit/ToolkitTypes.h"

namespace {

constexpr DeathCause kAll[] = {DeathCause::Sweeper, DeathCause::Blade, DeathCause::Drop, DeathCause::Gate,
                               DeathCause::Turret,  DeathCause::Fall,  DeathCause::Other};

}  // namespace

TEST(DeathCause, TheHazardTouchedOrItsParentsNameTheKind) {
  engine::Engine engine;
  engine::Scene& scene = engine.scene();
  struct Case {
    const char* section;  // the section template the hazard stands in ("" for none)
    const char* parent;   // the hazard's parent ("" for none)
    const char* hazard;
    DeathCause expected;
  };
  const Case cases[] = {
      {"Obstacle_00", "Sweeper", "Bar", DeathCause::Sweeper},
      {"Obstacle_01", "Sweeper (2)", "Bar", DeathCause::Sweeper},
      {"Obstacle_02", "", "Blade (1)", DeathCause::Blade},
      {"Obstacle_03", "Drop", "Block", DeathCause::Drop},
      {"Obstacle_04", "Gate", "LeftDoor", DeathCause::Gate},
      {"", "", "FallZone", DeathCause::Fall},
      {"Obstacle_05", "Props", "Rock", DeathCause::Other},
      // A section's name says nothing of what stands in it, whatever it starts with.
      {"Gate_Alley", "", "Wall", DeathCause::Other},
      // Only a name's start counts.
      {"", "", "BigSweeper", DeathCause::Other},
  };
  for (const Case& c : cases) {
    engine::GameObject* parent = nullptr;
    if (*c.section) {
      parent = &scene.CreateGameObject(c.section);
      parent->AddComponent<Section>();
    }
    if (*c.parent) parent = &scene.CreateGameObject(c.parent, parent ? &parent->transform() : nullptr);
    engine::GameObject& hazard = scene.CreateGameObject(c.hazard, parent ? &parent->transform() : nullptr);
    hazard.AddComponent<Obstacle>();
    EXPECT_EQ(DeathCauseName(DeathCauseOf(hazard)), std::string(DeathCauseName(c.expected)))
        << c.section << "/" << c.parent << "/" << c.hazard;
  }
}

TEST(DeathCause, ABulletIsTheTurretsWhateverItIsCalled) {
  engine::Engine engine;
  engine::GameObject& bullet = engine.scene().CreateGameObject("Projectile");
  bullet.AddComponent<Bullet>();
  EXPECT_EQ(DeathCauseOf(bullet), DeathCause::Turret);
  EXPECT_EQ(DeathCauseOfName("Bullet(Clone)"), DeathCause::Turret);
}

TEST(DeathCause, EveryKindHasItsOwnNameAndAnEnglishText) {
  std::ifstream in(std::string(RUNNER_ASSETS) + "/locales/en.json");
  ASSERT_TRUE(in);
  const nlohmann::json en = nlohmann::json::parse(in);
  const nlohmann::json& keys = en["keys"]["keys"];
  std::set<std::string> names, texts;
  for (DeathCause cause : kAll) {
    names.insert(DeathCauseName(cause));
    texts.insert(DeathCauseKey(cause));
    EXPECT_NE(std::find(keys.begin(), keys.end(), DeathCauseKey(cause)), keys.end()) << DeathCauseKey(cause);
  }
  EXPECT_EQ(names.size(), std::size(kAll));
  EXPECT_EQ(texts.size(), std::size(kAll));
}
