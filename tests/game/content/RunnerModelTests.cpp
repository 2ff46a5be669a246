// The shipped runner: the template's body is the rigged model, its animator's states play the
// model's clips, and the player's flags and triggers reach each of them.
#include <gtest/gtest.h>

#include <functional>

#include "engine/EngineTypes.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/model/Model.h"
#include "engine/model/SkinnedModel.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/GameTypes.h"
#include "game/core/runner/Player.h"

using namespace engine;

// Both engine and game types are registered because the template holds a game component, Player,
// beside engine ones; the next test loads only engine types. Each pointer is asserted before it is
// followed, so a missing part ends the test with a failure, not a crash.
TEST(RunnerModel, TheTemplateBodyIsTheRiggedModelDrivenByThePlayersAnimator) {
  RegisterEngineTypes();
  game::RegisterGameTypes();
  AssetDatabase db(RUNNER_ASSETS);
  std::string error;
  auto* player = db.Load<Player>("templates/Runner.json", &error);
  ASSERT_NE(player, nullptr) << error;
  Transform* body = player->transform().Find("Body");
  ASSERT_NE(body, nullptr);
  auto* model = body->gameObject().GetComponent<SkinnedModel>();
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->model.Get(), nullptr);
  EXPECT_EQ(player->anim.Get(), body->gameObject().GetComponent<Animator>()) << "the player drives the body's animator";
}

TEST(RunnerModel, EveryMomentOfARunPlaysItsClipOnTheSkeleton) {
  RegisterEngineTypes();
  AssetDatabase db(RUNNER_ASSETS);
  std::string error;
  auto* model = db.Load<Model>("models/runner.glb", &error);
  ASSERT_NE(model, nullptr) << error;
  auto* controller = db.Load<AnimatorController>("anim/Runner.json", &error);
  ASSERT_NE(controller, nullptr) << error;

  Engine engine;
  GameObject& go = engine.scene().CreateGameObject("Body");
  // Added in code after creation, so built by hand (content builds it when the object is created).
  auto& skinned = go.AddComponent<SkinnedModel>();
  skinned.model = model;
  skinned.Build();
  auto* renderer = go.GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // A skin index selects a bone and its bind pose together, so the two lists must be equally long.
  EXPECT_EQ(renderer->bones.size(), model->mesh->bindposes().size());
  auto& animator = go.AddComponent<Animator>();
  animator.controller = controller;

  Mesh pose;
  // Bakes the current pose into the shared mesh and returns its top. Whoever reads pose directly
  // sees the pose of the last call.
  auto height = [&] {
    renderer->BakeMesh(pose);
    return pose.bounds().max().y;
  };
  animator.Update(0.5f);
  EXPECT_TRUE(animator.GetCurrentState().IsName("Idle")) << "at the menu";
  const float standing = height();
  EXPECT_GT(standing, 1.5f) << "about 1.8 units tall";
  EXPECT_LT(standing, 2.1f);
  // Reads the mesh that height() has just baked for the Idle pose.
  EXPECT_NEAR(pose.bounds().min().y, 0, 0.15f) << "feet at the origin";

  // (what the player sets, the state it leads to)
  struct Step {
    const char* what;
    std::function<void()> set;
    const char* state;
  };
  // The steps share one animator and their order matters: "let go" leads back to Run because
  // RunningSpeed is still 1 from the first step.
  const std::vector<Step> steps = {
      {"running", [&] { animator.SetFloat("RunningSpeed", 1); }, "Run"},
      {"holding (time slowed)", [&] { animator.SetBool("Freeze", true); }, "Freeze"},
      {"let go", [&] { animator.SetBool("Freeze", false); }, "Run"},
      {"game over", [&] { animator.SetTrigger("Death"); }, "Death"},
  };
  for (const Step& s : steps) {
    s.set();
    // 30 updates of 1/60 s give each transition half a second to finish before the state is read.
    for (int i = 0; i < 30; ++i) animator.Update(1.0f / 60);
    EXPECT_TRUE(animator.GetCurrentState().IsName(s.state)) << s.what;
  }
  // For a standing height of 1.8 the limit is 1.08.
  EXPECT_LT(height(), standing * 0.6f) << "the death clip lays the runner down";
  // Set while the animator is in Death with RunningSpeed still 1, so Win must be reachable from
  // there.
  animator.SetTrigger("Win");
  for (int i = 0; i < 30; ++i) animator.Update(1.0f / 60);
  EXPECT_TRUE(animator.GetCurrentState().IsName("Win"));
}
