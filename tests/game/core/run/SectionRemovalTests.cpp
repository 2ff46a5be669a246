// The shipped content played with the shipped camera rig: every section template, followed by
// a straight section or by a turn, is removed only once the runner has left it and the camera
// sees none of it; a template that breaks this is reported in development mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RunScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/core/run/SectionView.h"
#include "support/MainDatabase.h"

using namespace runtest;

namespace {

struct Removal {
  std::string section;
  bool inView = false;
  bool underFoot = false;
};

// The game scene as the program loads it, from the shipped content folder.
struct ShippedGame {
  testsupport::LogCapture logs;
  DataFolder data;
  testsupport::MainDatabase db{RUNNER_ASSETS};
  engine::Engine engine;
  CoreController* core = nullptr;
  std::vector<Removal> removals;

  ShippedGame() {
    engine::RegisterEngineTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    game::RegisterGameTypes();
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine.AddSystem(std::make_unique<engine::AnimationSystem>());
    std::string error;
    if (!db.LoadScene("scenes/game.json", engine.scene(), &error)) ADD_FAILURE() << error;
    core = engine.scene().Find("Game/Core")->GetComponent<CoreController>();
    engine.Step(RunWorld::kFrame);
    // Looked at in the frame of the removal, before the section goes.
    core->onSectionChanged.AddListenerUnowned([this] {
      Section* section = core->CurrentSection();
      const engine::Camera* camera = core->cam->cam.Get();
      if (!section || !camera || core->CurrentSectionIndex() >= static_cast<int>(core->CurrentLevelPrefabs().size()))
        return;
      removals.push_back(
          {section->gameObject().Name(), SectionView::InView(section->gameObject(), *camera),
           SectionView::UnderFoot(section->gameObject(), core->CurrentPlayer()->transform().position())});
    });
  }

  CoreDef& Def() { return *core->def; }

  /// Plays the forced list between the initial and final sections until its first removal,
  /// with a runner that obstacles do not stop.
  const Removal* PlayUntilRemoval(SectionList forced) {
    const std::size_t before = removals.size();
    core->debugForcedLevel = std::move(forced);
    core->Warmup(0);
    core->CurrentPlayer()->obstacleHandler->SetEnabled(false);
    core->Go();
    for (int i = 0; i < 60 * 40 && removals.size() == before; ++i) engine.Step(RunWorld::kFrame);
    return removals.size() > before ? &removals.back() : nullptr;
  }
};

}  // namespace

TEST(SectionRemoval, EveryTemplateIsOutOfSightAndFromUnderTheRunnerWhenRemoved) {
  ShippedGame game;
  CoreDef& def = game.Def();
  ASSERT_FALSE(def.sections.empty());
  int index = 0;
  for (const Ref<Section>& section : def.sections) {
    const std::string name = section->gameObject().Name();
    // Followed by the final section (straight on) and by a turn, as drawn levels place them.
    const Ref<Section> turn = index++ % 2 == 0 ? def.GroundRight : def.GroundLeft;
    for (const SectionList& forced : {SectionList{section}, SectionList{section, turn, def.SafeZoneAfterTurn}}) {
      SCOPED_TRACE(name + (forced.size() > 1 ? " then " + turn->gameObject().Name() : " then straight on"));
      const Removal* removal = game.PlayUntilRemoval(forced);
      ASSERT_NE(removal, nullptr) << "the section was never completed";
      EXPECT_EQ(removal->section, name);
      EXPECT_FALSE(removal->inView) << "the camera still sees it";
      EXPECT_FALSE(removal->underFoot) << "the runner still stands on it";
    }
  }
}

TEST(SectionRemoval, DevelopmentModeWarnsWhenARemovedSectionIsStillSeenOrStoodOn) {
  ShippedGame game;
  Section* straight = game.db.Load<Section>("templates/sections/Straight_A.json");
  ASSERT_NE(straight, nullptr);
  // Only the target nearest its entry is left: the section ends a few units in.
  std::vector<SampleTarget*> targets;
  straight->gameObject().GetComponentsInChildren(targets);
  ASSERT_GT(targets.size(), 1u);
  for (std::size_t i = 1; i < targets.size(); ++i) engine::DestroyImmediate(targets[i]->gameObject());

  engine::Application::SetDevMode(false);
  ASSERT_NE(game.PlayUntilRemoval({straight}), nullptr);
  EXPECT_FALSE(game.logs.Contains("removed while")) << "only in development mode";

  engine::Application::SetDevMode(true);
  const Removal* removal = game.PlayUntilRemoval({straight});
  engine::Application::SetDevMode(false);
  ASSERT_NE(removal, nullptr);
  EXPECT_TRUE(removal->inView);
  EXPECT_TRUE(removal->underFoot);
  EXPECT_EQ(game.logs.Count(engine::LogLevel::Warning, "Section Straight_A removed while the camera still sees it"), 1);
  EXPECT_EQ(game.logs.Count(engine::LogLevel::Warning, "Section Straight_A removed while the runner stands on it"), 1);
}
