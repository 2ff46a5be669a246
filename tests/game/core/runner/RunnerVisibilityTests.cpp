// The runner stays in sight for a whole run of the shipped content: in every frame of a level
// that the built-in player plays, no opaque object drawn by the main camera lies on the line
// from the camera to the runner (occluders fade to translucent instead).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../run/RunScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/platform/Input.h"
#include "engine/platform/RandomSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullBackend.h"
#include "engine/render/OcclusionFade.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/obstacles/TimeRatio.h"
#include "support/MainDatabase.h"
#include "toolkit/ToolkitTypes.h"

using namespace runtest;

namespace {

struct Sight {
  int frames = 0;
  /// Frames in which an opaque drawn object stood between the camera and the runner.
  int hidden = 0;
  /// Frames in which an occluder was drawn faded.
  int faded = 0;
  bool won = false;
  int gameOvers = 0;
  int firstHidden = -1;
};

/// Plays the level index level of the shipped game with the built-in player until its win
/// (or a time limit), looking at each frame's main view.
Sight PlayLevel(int level, bool withFade) {
  testsupport::LogCapture logs;
  DataFolder data;
  data.WriteSavedFile(R"({"inventory":{"keys":[{"type":11,"id":""}],"values":[)" + std::to_string(level) +
                      R"(]},"vibrationEnabled":true,"audioEnabled":true})");
  engine::RegisterEngineTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  game::RegisterGameTypes();
  testsupport::MainDatabase db{RUNNER_ASSETS};
  // The level drawn as `runner --seed 11` draws it.
  engine::RandomSource::FixSeed(11);
  Sight sight;
  {
    engine::Engine engine;
    // The systems of the program, in its order (the built-in player touches through input).
    engine.AddSystem(std::make_unique<engine::InputSystem>());
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine.AddSystem(std::make_unique<engine::AnimationSystem>());
    auto* render = &engine.AddSystem(std::make_unique<engine::RenderSystem>());
    std::string error;
    EXPECT_TRUE(db.LoadScene("scenes/game.json", engine.scene(), &error)) << error;
    EXPECT_NE(AutoPlayer::AddTo(engine.scene()), nullptr);
    CoreController* core = engine.scene().Find("Game/Core")->GetComponent<CoreController>();
    core->onGameWon.AddListenerUnowned([&] { sight.won = true; });
    core->onGameOver.AddListenerUnowned([&] { ++sight.gameOvers; });
    engine::Camera* camera = core->cam->cam.Get();
    engine::OcclusionFade* fade = camera->gameObject().GetComponent<engine::OcclusionFade>();
    EXPECT_NE(fade, nullptr) << "the shipped camera fades occluders";
    if (fade) fade->SetEnabled(withFade);

    const auto* backend = render->BackendAs<engine::NullBackend>();
    for (int frame = 0; frame < 60 * 150 && !sight.won; ++frame) {
      engine.Step(RunWorld::kFrame);
      Player* player = core->CurrentPlayer();
      if (!player || backend->lastFrame().views.empty()) continue;
      const engine::Transform& runner = player->transform();
      const engine::Vec3 eye = camera->transform().position();
      const engine::Vec3 centre = runner.TransformPoint({0, 1.0f, 0});
      bool hidden = false, faded = false;
      for (const engine::DrawRecord& d : backend->lastFrame().views.front().draws) {
        if (d.renderer->transform().IsChildOf(runner)) continue;
        const engine::Material* own = d.renderer->sharedMaterial();
        if (d.transparent && own && !own->transparent) faded = true;
        if (d.transparent) continue;
        const engine::Bounds world = d.mesh->bounds().Transformed(d.renderer->transform().localToWorldMatrix());
        if (engine::OcclusionFade::SegmentHitsBox(eye, centre, world)) hidden = true;
      }
      ++sight.frames;
      if (hidden && sight.firstHidden < 0) sight.firstHidden = frame;
      sight.hidden += hidden ? 1 : 0;
      sight.faded += faded ? 1 : 0;
    }
  }
  return sight;
}

}  // namespace

TEST(RunnerVisibility, NothingOpaqueStandsBetweenTheCameraAndTheRunnerInAnyFrameOfLevel21) {
  const Sight seen = PlayLevel(20, true);
  EXPECT_TRUE(seen.won) << "the built-in player wins the level (" << seen.gameOvers << " game overs)";
  EXPECT_GT(seen.frames, 60 * 20);
  EXPECT_EQ(seen.hidden, 0) << "first hidden at frame " << seen.firstHidden;
  EXPECT_GT(seen.faded, 0) << "the level has an obstacle between the camera and the runner, drawn faded";

  // The same run without the fade: the check above sees the runner hidden.
  const Sight unfaded = PlayLevel(20, false);
  EXPECT_GT(unfaded.hidden, 0);
}
