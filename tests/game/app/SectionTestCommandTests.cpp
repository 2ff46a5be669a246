// The section test command: a section template becomes the one-shot level of the playing
// scene's run, with a restart asked for the next frame; without an application controller
// nothing happens.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/app/AppController.h"
#include "game/core/level/LevelKit.h"
#include "game/core/run/CoreController.h"

TEST(SectionTestCommand, TemplateBecomesTheNextLevelAndARestartIsAsked) {
  leveltest::LevelKit kit;
  engine::Engine engine;
  Section& tmpl = kit.Make({.name = "Tested"});
  auto& core = engine.scene().CreateGameObject("Core").AddComponent<CoreController>();
  auto& app = engine.scene().CreateGameObject("App").AddComponent<AppController>();
  app.coreGame = &core;

  tmpl.Test();
  ASSERT_EQ(core.debugForcedLevel.size(), 1u);
  EXPECT_EQ(core.debugForcedLevel[0].Get(), &tmpl);
  EXPECT_TRUE(app.needRestart);
}

TEST(SectionTestCommand, WithoutApplicationControllerNothingChanges) {
  leveltest::LevelKit kit;
  engine::Engine engine;
  Section& tmpl = kit.Make({.name = "Tested"});
  auto& core = engine.scene().CreateGameObject("Core").AddComponent<CoreController>();
  Section::TestSection(tmpl);
  EXPECT_TRUE(core.debugForcedLevel.empty());
}
