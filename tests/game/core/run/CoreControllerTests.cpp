// The run controller: which warm-ups draw a new section list, the one-shot forced level, the
// input listener per state, the section steps' timing, a rebuild in mid-run and the restart key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunScene.h"
#include "engine/core/Application.h"
#include "engine/platform/Input.h"
#include "game/core/level/LevelGenerator.h"

using namespace runtest;
using TAMRIK::PellorToolkit::Pooling::PooledObject;
using TAMRIK::PellorToolkit::Pooling::PoolsManager;

namespace {

// The game scene without an app controller: the test drives the run controller itself.
struct CoreWorld : RunWorld {
  GameScene g;
  CoreController* core = nullptr;

  // No warm-up runs here. Tests first fill the content or the forced level and then call Warmup
  // themselves, because that is when the section list is settled.
  CoreWorld() {
    g = BuildGame(engine, content, /*withApp=*/false);
    core = g.core;
    Frames(1);
  }

  // Valid after a warm-up. Each warm-up makes a new runner, so a reference from this call must not
  // be kept across one.
  Player& Runner() const { return *core->CurrentPlayer(); }
  /// World position of a point given in the placed section's own frame.
  Vec3 InSection(std::size_t index, Vec3 local) const {
    // The index counts the initial section, so with one present the first drawn section is 1. A
    // completed section leaves an empty slot, so ask just for sections still standing.
    return core->CurrentLevel().at(index)->transform().TransformPoint(local);
  }
  /// Puts the runner where something stands and lets the physics world see it there.
  void TouchAt(Vec3 where, float dt = kFrame) {
    // Drops the height and keeps the runner on the ground, so the 1 in the callers' local points
    // has no effect on where it stands.
    Teleport(Runner(), {where.x, 0, where.z});
    Frames(2, dt);
  }
  // Ten units into the last section is where the run is won, provided the level ends with the
  // final section.
  void WinNow() { TouchAt(InSection(core->CurrentLevel().size() - 1, {0, 1, 10})); }
};

// Each section kills at the same local point, 5 units in, so a test can end the run in whichever
// section was drawn. The different names make two draws comparable.
SectionList DeadlySections(Content& content) {
  SectionList list;
  for (const char* name : {"DeadlyA", "DeadlyB", "DeadlyC", "DeadlyD", "DeadlyE", "DeadlyF"})
    list.push_back(content.Straight({.name = name, .obstacles = {5}}));
  return list;
}

}  // namespace

TEST(CoreController, ARetryReplaysTheListAndAWarmupAfterAWinDrawsANewOne) {
  CoreWorld w;
  w.content.DrawLevelFrom(DeadlySections(w.content), 3);
  w.core->Warmup(0);
  w.Frames(1);
  const SectionList played = w.core->CurrentLevelPrefabs();
  // Three drawn sections plus the initial and the final one.
  ASSERT_EQ(played.size(), 5u);

  w.core->Go();
  w.TouchAt(w.InSection(1, {0, 1, 5}));
  ASSERT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_GAME_OVER);
  // The names alone could match by chance after a new draw. An unchanged generator state proves
  // that the replay drew nothing.
  const auto generatorBefore = w.core->LevelRandom().SaveState();
  w.core->Warmup(0);
  EXPECT_EQ(Names(w.core->CurrentLevelPrefabs()), Names(played)) << "same level again after a game over";
  EXPECT_EQ(w.core->LevelRandom().SaveState(), generatorBefore) << "nothing drawn";
  EXPECT_EQ(w.core->CurrentSectionIndex(), 0);

  w.Frames(1);
  w.core->Go();
  w.WinNow();
  ASSERT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_WON);
  // Works on a copy, taken before the warm-up. Generating from it predicts the next list without
  // advancing the core's own generator, which must start from the same state to give the same
  // names.
  engine::Random generator = w.core->LevelRandom();
  SectionList expected;
  LevelGenerator::GenerateLevel(w.content.def, 0, generator, nullptr, expected);
  w.core->Warmup(0);
  EXPECT_EQ(Names(w.core->CurrentLevelPrefabs()), Names(expected)) << "a fresh draw for the same level index";
  EXPECT_NE(w.core->LevelRandom().SaveState(), generatorBefore);
}

TEST(CoreController, AForcedLevelSetDuringAGameOverIsDiscardedUnused) {
  CoreWorld w;
  w.content.DrawLevelFrom(DeadlySections(w.content), 3);
  Section& forced = w.content.Straight({.name = "Forced"});
  w.core->Warmup(0);
  w.Frames(1);
  const SectionList played = w.core->CurrentLevelPrefabs();
  w.core->Go();
  w.TouchAt(w.InSection(1, {0, 1, 5}));
  ASSERT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_GAME_OVER);

  // Set at the one moment when the coming warm-up replays a list instead of drawing, so the forced
  // level has no draw to replace.
  w.core->debugForcedLevel = {&forced};
  w.core->Warmup(0);
  EXPECT_EQ(Names(w.core->CurrentLevelPrefabs()), Names(played));
  EXPECT_TRUE(w.core->debugForcedLevel.empty()) << "consumed even though the draw was skipped";

  // Not kept for later either: the warm-up after a win draws normally.
  w.Frames(1);
  w.core->Go();
  w.WinNow();
  w.core->Warmup(0);
  for (const std::string& name : Names(w.core->CurrentLevelPrefabs())) EXPECT_NE(name, "Forced");
}

TEST(CoreController, AForcedLevelIsPlayedBetweenTheInitialAndFinalSections) {
  CoreWorld w;
  Section& forced = w.content.Straight({.name = "Forced"});
  w.core->debugForcedLevel = {&forced};
  w.core->Warmup(0);
  EXPECT_EQ(Names(w.core->CurrentLevelPrefabs()), (std::vector<std::string>{"Initial", "Forced", "Final"}));
  EXPECT_TRUE(w.core->debugForcedLevel.empty());
}

TEST(CoreController, OnlyTheStartedStateOffersTheObstacleControllerForInput) {
  CoreWorld w;
  // No warm-up has run yet, so there is no current state to ask, and the answer has to be null
  // rather than a failure.
  EXPECT_EQ(w.core->GetCurrentInputsListener(), nullptr) << "before any state";
  w.core->Warmup(0);
  struct Case {
    GameStateType* state;
    const char* name;
    bool offers;
  };
  // The started state comes twice, the second time after states that offer nothing, to show that
  // the listener comes back in every new section.
  const Case cases[] = {{w.core->GS_WARMUP, "warm-up", false},
                        {w.core->GS_STARTED, "started", true},
                        {w.core->GS_SECTION_ENDING, "section ending", false},
                        {w.core->GS_SECTION_TRANSTION, "section transition", false},
                        {w.core->GS_STARTED, "started again", true},
                        {w.core->GS_WON, "won", false},
                        {w.core->GS_GAME_OVER, "game over", false}};
  for (const Case& c : cases) {
    w.core->GameStateMachine.SetState(c.state);
    ASSERT_EQ(w.core->GameStateMachine.CurrentState(), c.state) << c.name;
    // The cast makes both branches the same pointer type and compares the address of the interface
    // part, which is what the core hands out.
    IInputsListener* expected = c.offers ? static_cast<IInputsListener*>(w.g.obstacles) : nullptr;
    EXPECT_EQ(w.core->GetCurrentInputsListener(), expected) << c.name;
  }
}

TEST(CoreController, SectionStepsLastStrictlyLongerThanTheirDurations) {
  CoreWorld w;
  Section& collect = w.content.Straight({.name = "Collect", .targets = {4}});
  w.content.ForceLevel({&collect});
  w.core->Warmup(0);
  int completed = 0, changed = 0;
  w.core->onSectionCompleted.AddListenerUnowned([&] { ++completed; });
  w.core->onSectionChanged.AddListenerUnowned([&] { ++changed; });
  // Sums of 1/60 would be rounded, and the test could then not tell "longer than" from "at least".
  constexpr float kQuarter = 0.25f;  // exact in binary, so a frame lands on each duration exactly
  w.Frames(1, kQuarter);

  // The one target of the section is its last: the hit ends the section.
  Teleport(w.Runner(), w.InSection(1, {0, 0, 4}));
  w.Frames(1, kQuarter);
  ASSERT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_SECTION_ENDING);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(w.core->CurrentSection(), w.core->CurrentLevel()[1].Get()) << "the hit target's section";
  EXPECT_EQ(w.g.score->Score(), 1);

  // The ending step counts 0.25, 0.5 and 0.75 over the next three frames. It lasts until the time
  // is above 0.5, so the third frame is the first to leave it; accepting 0.5 itself would leave
  // one frame sooner.
  w.Frames(1, kQuarter);
  EXPECT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_SECTION_ENDING) << "0.25 s";
  w.Frames(1, kQuarter);
  EXPECT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_SECTION_ENDING) << "exactly 0.5 s is not more";
  EXPECT_EQ(changed, 0);
  w.Frames(1, kQuarter);
  ASSERT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_SECTION_TRANSTION) << "0.75 s";
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(w.core->CurrentSectionIndex(), 1);
  // The slot is emptied, not erased, so the sections after it keep their indexes.
  EXPECT_FALSE(w.core->CurrentLevel()[1]) << "the completed section is removed";
  EXPECT_TRUE(w.core->CurrentLevel()[2]) << "the others stay";

  // Four frames add up to exactly 1 and the state holds; the fifth makes 1.25 and returns to the
  // started state.
  w.Frames(4, kQuarter);
  EXPECT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_SECTION_TRANSTION) << "exactly 1 s is not more";
  w.Frames(1, kQuarter);
  EXPECT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_STARTED);
}

TEST(CoreController, TheLastSectionTransitionWins) {
  CoreWorld w;
  // A level of one section whose target ends it: the transition after it finds no next section.
  w.content.def.initialSection = nullptr;
  w.content.def.finalSection = nullptr;
  Section& only = w.content.Straight({.name = "Only", .targets = {4}});
  w.content.ForceLevel({&only});
  w.core->Warmup(0);
  int won = 0;
  w.core->onGameWon.AddListenerUnowned([&] { ++won; });
  w.Frames(1);
  w.core->Go();
  w.TouchAt(w.InSection(0, {0, 1, 4}));
  ASSERT_TRUE(w.RunUntil([&] { return won > 0; }, 2));
  EXPECT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_WON);
  EXPECT_EQ(w.logs.Count(engine::LogLevel::Info, "VICTORY"), 1);
}

TEST(CoreController, AWarmupInMidRunRebuildsEverythingAndParksPooledObjects) {
  CoreWorld w;
  w.core->Warmup(0);
  w.Frames(1);
  w.core->Go();
  w.Seconds(0.5f);
  // These references turn empty once their objects are destroyed, which is how the test later sees
  // that the old run is gone.
  Ref<Player> oldRunner = w.core->CurrentPlayer();
  Ref<engine::Transform> oldLevel = w.core->LevelRoot();
  ASSERT_GT(oldRunner->transform().position().z, kRunnerSpawn.z) << "running";
  // One pooled object sits deep inside a section and one directly under the run's container. Both
  // would be destroyed with the old run if the warm-up did not move them back to the pool first.
  PooledObject* deep = PoolsManager::InstantiatePrefab(*w.content.pooledFx, &w.core->CurrentLevel()[0]->transform());
  PooledObject* top = PoolsManager::InstantiatePrefab(*w.content.pooledFx, w.g.dynamic);
  ASSERT_TRUE(deep && top && deep->Used() && top->Used());

  w.core->Warmup(0);
  EXPECT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_WARMUP);
  for (PooledObject* pooled : {deep, top}) {
    EXPECT_FALSE(pooled->Used());
    EXPECT_FALSE(pooled->gameObject().activeSelf());
    EXPECT_EQ(pooled->transform().parent(), w.g.poolsContainer);
  }
  Player& runner = w.Runner();
  // Checked before the next frame, while the old runner's removal is still pending; it disappears
  // during the frame run below.
  EXPECT_NE(&runner, oldRunner.Get());
  EXPECT_FALSE(runner.Started());
  EXPECT_EQ(w.g.cam->transform().position(), runner.transform().position()) << "the camera is on the new runner";

  w.Frames(1);
  EXPECT_FALSE(oldRunner) << "the old runner is gone";
  EXPECT_FALSE(oldLevel) << "the old level is gone";
  // Exactly the new level and the new runner remain, in that order. A third child would be a
  // leftover of the earlier run.
  ASSERT_EQ(w.g.dynamic->childCount(), 2);
  EXPECT_EQ(w.g.dynamic->GetChild(0), w.core->LevelRoot());
  EXPECT_EQ(w.g.dynamic->GetChild(1), &runner.transform());

  w.Seconds(1);
  EXPECT_EQ(runner.transform().position(), kRunnerSpawn) << "standing until Go";
  EXPECT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_WARMUP);
}

TEST(CoreController, TheRestartKeyRebuildsAndRestartsOnlyInTheEditor) {
  // The mode is program-wide. Declared before the world in each pass, the guard switches it off
  // after the world has been destroyed, even when an assertion ends the test early.
  struct DevMode {
    explicit DevMode(bool on) { engine::Application::SetDevMode(on); }
    ~DevMode() { engine::Application::SetDevMode(false); }
  };
  for (bool editor : {true, false}) {
    const char* what = editor ? "editor" : "device";
    DevMode mode(editor);
    CoreWorld w;
    w.engine.AddSystem(std::make_unique<engine::InputSystem>());
    w.content.ForceLevel({w.content.Straight({.name = "Deadly", .obstacles = {5}})});
    w.core->Warmup(0);
    w.Frames(1);
    w.core->Go();
    w.TouchAt(w.InSection(1, {0, 1, 5}));
    ASSERT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_GAME_OVER) << what;
    Ref<Player> dead = w.core->CurrentPlayer();

    // The press and the release fall in separate frames, so the first frame sees the key go down.
    // Neither Warmup nor Go is called here: in the editor the key has to do both.
    engine::Input::PushKey(engine::KeyCode::R, true);
    w.Frames(1);
    engine::Input::PushKey(engine::KeyCode::R, false);
    w.Frames(1);
    if (editor) {
      EXPECT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_STARTED) << what;
      ASSERT_NE(w.core->CurrentPlayer(), dead.Get()) << what;
      EXPECT_TRUE(w.core->CurrentPlayer()->Started()) << what;
      EXPECT_FALSE(dead) << what;
    } else {
      EXPECT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_GAME_OVER) << what;
      EXPECT_EQ(w.core->CurrentPlayer(), dead.Get()) << what;
    }
  }
}

TEST(CoreController, AHitInTheNextSectionDuringTheEndingCountsButTheCompletedSectionIsRemoved) {
  CoreWorld w;
  Section& done = w.content.Straight({.name = "Done", .targets = {4}});
  // Its first target sits at the entry, where the runner is while the completed one ends.
  Section& next = w.content.Straight({.name = "Next", .targets = {1, 30}});
  w.content.ForceLevel({&done, &next});
  w.core->Warmup(0);
  w.Frames(1);
  w.core->Go();
  // Plain pointers taken before the section ends. This one is used for comparison while the
  // section still stands; the following section outlives the transition and can be searched
  // afterwards.
  Section* completed = w.core->CurrentLevel()[1].Get();
  Section* following = w.core->CurrentLevel()[2].Get();
  w.TouchAt(w.InSection(1, {0, 1, 4}));
  ASSERT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_SECTION_ENDING);

  // Moves the runner during the ending step, before that step's 0.5 seconds are over. The hit must
  // score without making the next section the completed one, or the wrong section would be
  // removed.
  w.TouchAt(w.InSection(2, {0, 1, 1}));
  EXPECT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_SECTION_ENDING);
  EXPECT_EQ(w.core->CurrentSection(), completed) << "the completion does not move";
  EXPECT_EQ(w.g.score->Score(), 2) << "the hit still scores";
  EXPECT_EQ(w.core->currenciesController.CurrenciesWon(), 2);

  ASSERT_TRUE(w.RunUntil([&] { return w.core->GameStateMachine.CurrentState() == w.core->GS_SECTION_TRANSTION; }, 2));
  EXPECT_FALSE(w.core->CurrentLevel()[1]) << "the completed section is removed";
  ASSERT_TRUE(w.core->CurrentLevel()[2]) << "the section the runner is on stays";
  std::vector<SampleTarget*> left;
  following->gameObject().GetComponentsInChildren(left);
  // The next section had two targets and the one at its entry was hit, so the one 30 units in is
  // left.
  EXPECT_EQ(left.size(), 1u) << "with the target not yet hit";
}

TEST(CoreController, AWarmupWithoutTheRunContainerSaysSoOnceAndStillRemovesTheEarlierRun) {
  // Uses the plain world because CoreWorld runs a frame in its constructor, and the container has
  // to be cleared before the first frame.
  RunWorld w;
  w.content.ForceLevel({w.content.Straight({.name = "Only"})});
  GameScene g = BuildGame(w.engine, w.content, /*withApp=*/false);
  // Without its container the core places the level and the runner at the top of the scene, so the
  // search below looks through the root objects.
  SetField<Ref<engine::Transform>>(*g.core, "dynamicCont", Ref<engine::Transform>());
  w.Frames(1);
  const auto rootsNamed = [&](const std::string& name) {
    int n = 0;
    for (engine::Transform* root : w.engine.scene().RootTransforms())
      if (root->gameObject().Name() == name && !root->gameObject().PendingDestroy()) ++n;
    return n;
  };
  const std::string runnerName = w.content.runner->gameObject().Name();
  for (int i = 0; i < 3; ++i) {
    g.core->Warmup(0);
    w.Frames(1);
    EXPECT_EQ(rootsNamed("Level"), 1) << "warm-up " << i;
    EXPECT_EQ(rootsNamed(runnerName), 1) << "warm-up " << i;
  }
  // Three warm-ups, one error: the message is not repeated while the reference stays missing.
  EXPECT_EQ(w.logs.CountLevel(engine::LogLevel::Error), 1);
  EXPECT_TRUE(w.logs.Contains("dynamicCont"));
}

TEST(CoreController, ADeathIsPlacedInTheSectionItHappenedInAndItsFrame) {
  CoreWorld w;
  w.content.DrawLevelFrom(DeadlySections(w.content), 3);
  w.core->Warmup(0);
  w.Frames(1);
  w.core->Go();
  // The point is given in the frame of section 2 and one unit off the centre line, so a death
  // recorded in world coordinates would miss the expected z of about 5.
  w.TouchAt(w.InSection(2, {1, 1, 5}));
  ASSERT_EQ(w.core->GameStateMachine.CurrentState(), w.core->GS_GAME_OVER);
  const RunDeath& death = w.core->LastDeath();
  EXPECT_EQ(death.sectionIndex, 2);
  EXPECT_EQ(death.sectionName, w.core->CurrentLevelPrefabs().at(2)->gameObject().Name());
  EXPECT_NEAR(death.x, 1, 0.05f);
  // The obstacle's near face, 5 units in, less half its depth.
  EXPECT_NEAR(death.z, 5, 0.6f);
  EXPECT_EQ(death.cause, DeathCause::Other) << "a hazard named \"Obstacle\" is of no known kind";
}
