// The shipped game scene's run effects: a collected target bursts where it stood, the win and
// the death each play their pooled effect at the runner with the camera's shake, and all go
// back to the pool.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PersistentDataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameTypes.h"
#include "game/app/AppController.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/run/CoreController.h"
#include "game/core/runner/Player.h"
#include "game/core/runner/RunnerSensors.h"
#include "game/fx/RunEffects.h"
#include "support/MainDatabase.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/fx/FX.h"
#include "toolkit/fx/FXCamAnimator.h"
#include "toolkit/pooling/PooledObject.h"

using TAMRIK::PellorToolkit::FX;

namespace {

// Loads the game's own scene, starts a run and then fires the run's events directly, to see which
// pooled effects play, where they stand and when they return. ShippedGame does the setup and finds
// the run controller and the effects, whose pointers stay null if the scene lacks them; the tests
// assert on them before use. Each case builds a new game, so no effect or camera shake carries
// over. The assets folder is found from this source file's path, three folders above its own.
const std::filesystem::path kAssets =
    std::filesystem::weakly_canonical(std::filesystem::path(__FILE__).parent_path() / "../../../assets");

// Members are destroyed in reverse order, so the engine goes before the database and the temporary
// folder it was set up with. The two plain pointers belong to the scene and are valid only while
// it lives.
struct ShippedGame {
  testsupport::TempDir data;
  testsupport::MainDatabase db{kAssets.string()};  // clips load their files from the main database
  std::unique_ptr<engine::Engine> engine;
  CoreController* core = nullptr;
  RunEffects* effects = nullptr;

  ShippedGame() {
    engine::Log::SetConsoleEnabled(false);
    // All three sets of types are registered before the scene is loaded, since the scene file
    // refers to its components by type.
    engine::RegisterEngineTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    game::RegisterGameTypes();
    // Set before the engine is built, so whatever the run saves lands in the temporary folder and
    // not among a player's real data.
    engine::PersistentDataFolder::Set(data.Path());
    engine = std::make_unique<engine::Engine>();
    engine->AddSystem(std::make_unique<engine::AnimationSystem>());
    std::string error;
    // A failed load is recorded but does not leave the constructor; the null checks in the tests
    // then stop them.
    if (!db.LoadScene("scenes/game.json", engine->scene(), &error)) ADD_FAILURE() << error;
    // One frame lets the loaded components start before the app controller is told to go.
    Step(1);
    std::vector<CoreController*> cores;
    engine->scene().FindComponents(cores);
    std::vector<RunEffects*> found;
    engine->scene().FindComponents(found);
    if (!cores.empty()) core = cores.front();
    if (!found.empty()) effects = found.front();
    std::vector<AppController*> apps;
    engine->scene().FindComponents(apps);
    if (!apps.empty()) apps.front()->Go();
    Step(30);
  }
  ~ShippedGame() {
    // Shut down while the console is still silent, so messages from the teardown stay out of the
    // test output.
    engine->Shutdown();
    engine::Log::SetConsoleEnabled(true);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
  }
  /// The instances of a template now handed out under the effects' container.
  std::vector<FX*> Playing() const {
    std::vector<FX*> out;
    // Instances count only while they hang under the effects' container, so an empty list means
    // that none is handed out.
    effects->fxParent->gameObject().GetComponentsInChildren(out);
    return out;
  }
};

}  // namespace

TEST(RunEffects, TheWinAndTheDeathPlayTheirEffectAtTheRunnerAndShakeTheCamera) {
  struct Case {
    const char* name;
    bool won;
    const char* shakeState;
  };
  for (const Case& c : {Case{"win", true, "ShakeSoft"}, Case{"death", false, "ShakeHard"}}) {
    ShippedGame game;
    ASSERT_NE(game.core, nullptr);
    ASSERT_NE(game.effects, nullptr) << "the scene nests the run-end effects";
    Player* runner = game.core->CurrentPlayer();
    ASSERT_NE(runner, nullptr);
    // Read before the event, so the effect is compared with where the runner stood when the run
    // ended.
    const engine::Vec3 at = runner->transform().position();
    ASSERT_TRUE(game.Playing().empty());

    if (c.won)
      game.core->onGameWon.Invoke();
    else
      game.core->onGameOver.Invoke();
    // Looked up without a step in between: the effect must be playing by the time Invoke returns.
    const std::vector<FX*> playing = game.Playing();
    ASSERT_EQ(playing.size(), 1u) << c.name;
    FX& fx = *playing.front();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and allows an instance name to have a suffix.
    EXPECT_EQ(fx.gameObject().Name().rfind(c.won ? "WinFX" : "DeathFX", 0), 0u) << fx.gameObject().Name();
    EXPECT_LT((fx.transform().position() - at).Magnitude(), 1e-4f) << c.name;
    ASSERT_FALSE(fx.particlesArray.empty());
    for (const auto& p : fx.particlesArray) EXPECT_TRUE(p->isPlaying()) << c.name;

    // Two frames give the camera's state machine time to enter the shake.
    game.Step(2);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* shaker = cam->GetComponent<TAMRIK::PellorToolkit::FXCamAnimator>();
    ASSERT_NE(shaker, nullptr);
    EXPECT_TRUE(shaker->animator->GetCurrentState().IsName(c.shakeState)) << c.name;
    // The camera's local position at rest. A shake that left an offset behind would show as a
    // distance from it.
    const engine::Vec3 rest{0, 7.5f, -8.5f};
    game.Step(60);
    EXPECT_TRUE(shaker->animator->GetCurrentState().IsName("Idle")) << c.name;
    EXPECT_LT((cam->transform().localPosition() - rest).Magnitude(), 1e-3f) << "the shake ends where it began";

    game.Step(150);  // past the effect's delay
    EXPECT_TRUE(game.Playing().empty()) << c.name;
    // The reference is still good here because the instance went back to its pool and was not
    // destroyed.
    EXPECT_FALSE(fx.GetComponent<TAMRIK::PellorToolkit::Pooling::PooledObject>()->Used());
  }
}

TEST(RunEffects, ACollectedTargetBurstsWhereItStoodAndTheBurstOutlivesTheHiddenTarget) {
  ShippedGame game;
  ASSERT_NE(game.effects, nullptr);
  Player* runner = game.core->CurrentPlayer();
  ASSERT_NE(runner, nullptr);
  ASSERT_TRUE(runner->targetHandler);
  std::vector<SampleTarget*> targets;
  game.engine->scene().FindComponents(targets);
  ASSERT_FALSE(targets.empty()) << "the first level places targets";
  SampleTarget& target = *targets.back();
  // Taken before the target is consumed, as the burst has to appear at this spot.
  const engine::Vec3 at = target.transform().position();

  // The runner's sensor reports the target as the physics would.
  runner->targetHandler->onTriggerTarget.Invoke(target);
  EXPECT_FALSE(target.gameObject().activeSelf()) << "the target is consumed";
  // The target is already inactive here, so a burst parented under it would be hidden too; it is
  // found under the effects' own container instead.
  const std::vector<FX*> playing = game.Playing();
  ASSERT_EQ(playing.size(), 1u);
  FX& fx = *playing.front();
  EXPECT_EQ(fx.gameObject().Name().rfind("PickupFX", 0), 0u) << fx.gameObject().Name();
  EXPECT_LT((fx.transform().position() - at).Magnitude(), 1e-4f);
  ASSERT_FALSE(fx.particlesArray.empty());
  for (const auto& p : fx.particlesArray) EXPECT_TRUE(p->isPlaying());

  // Sixty frames are one second, enough for this burst to end and leave the container.
  game.Step(60);  // past the effect's delay: back to its pool
  EXPECT_TRUE(game.Playing().empty());
}
