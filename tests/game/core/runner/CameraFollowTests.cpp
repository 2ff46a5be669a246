// The camera rig's follower: it snaps onto a runner at setup, trails it with smoothing as it
// runs, and a later setup snaps onto the new runner without resetting the smoothing.
#include <gtest/gtest.h>

#include "game/core/run/RunScene.h"

using namespace runtest;

namespace {

constexpr float kStep = 0.02f;

struct CameraWorld : RunWorld {
  GameObject* root = nullptr;
  CamController* cam = nullptr;

  CameraWorld() {
    root = &engine.scene().CreateGameObject("Game");
    root->AddComponent<CoreDefProvider>().coreDef = &content.def;
    GameObject& rig = engine.scene().CreateGameObject("CameraRig");
    rig.transform().SetPosition({-7, 3, -7});
    cam = &rig.AddComponent<CamController>();
  }

  Player& Spawn(Vec3 position, float yaw) {
    Player& player = engine::Instantiate(*content.runner, &root->transform());
    player.transform().SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
    Frames(1, kStep);
    return player;
  }
};

}  // namespace

TEST(CameraFollow, WithoutARunnerTheRigStaysPut) {
  CameraWorld w;
  w.Frames(10, kStep);
  EXPECT_EQ(w.cam->transform().position(), (Vec3{-7, 3, -7}));
}

TEST(CameraFollow, SetupSnapsOntoTheRunnerThenTheRigTrailsIt) {
  CameraWorld w;
  Player& runner = w.Spawn({1, 0, 4}, 30);
  w.cam->Setup(runner, 9);
  EXPECT_EQ(w.cam->transform().position(), runner.transform().position());
  EXPECT_LT(Quat::Angle(w.cam->transform().rotation(), runner.transform().rotation()), 1e-3f);
  EXPECT_FLOAT_EQ(w.cam->initSpeed, 9);
  EXPECT_EQ(w.cam->followTarget.Get(), &runner.transform());

  runner._movePos = {0, 0, 1};
  runner.Go();
  float previousGap = 0;
  for (int i = 0; i < 25; ++i) {
    w.Frames(1, kStep);
    const float rigZ = w.cam->transform().position().z;
    const float runnerZ = runner.transform().position().z;
    const float gap = runnerZ - rigZ;
    ASSERT_GT(gap, 0) << "behind the runner at step " << i;
    EXPECT_GE(gap, previousGap - 1e-4f) << "the lag builds up as the runner gets away";
    previousGap = gap;
  }
  // The runner ran 4.5 units; the rig followed most of the way.
  EXPECT_GT(w.cam->transform().position().z, 4 + 2.0f);
  EXPECT_LT(previousGap, 2.5f);
}

TEST(CameraFollow, ASecondSetupSnapsOntoTheNewRunnerAndKeepsTheSmoothingVelocities) {
  CameraWorld w;
  Player& first = w.Spawn({0, 0, 0}, 0);
  w.cam->Setup(first, 9);
  first.Go();
  // Turned after the snap, so the rotation smoother has something to catch up with too.
  first.transform().SetRotation(Quat::Euler(0, 40, 0));
  Player& second = w.Spawn({10, 0, 0}, 90);
  w.Frames(15, kStep);
  const Vec3 posVelocity = w.cam->posVelocity;
  const Quat rotVelocity = w.cam->rotVelocity;
  ASSERT_GT(posVelocity.z, 0.1f);
  ASSERT_NE(rotVelocity, (Quat{0, 0, 0, 0}));

  w.cam->Setup(second, 7);
  EXPECT_EQ(w.cam->transform().position(), (Vec3{10, 0, 0}));
  EXPECT_LT(Quat::Angle(w.cam->transform().rotation(), Quat::Euler(0, 90, 0)), 1e-3f);
  EXPECT_EQ(w.cam->posVelocity, posVelocity);
  EXPECT_EQ(w.cam->rotVelocity, rotVelocity);
  EXPECT_FLOAT_EQ(w.cam->initSpeed, 7);

  // The carried-over velocity takes the rig off the standing runner, then it settles back.
  w.Frames(1, kStep);
  EXPECT_GT(w.cam->transform().position().z, 0.0f);
  w.Frames(200, kStep);
  EXPECT_NEAR(Vec3::Distance(w.cam->transform().position(), {10, 0, 0}), 0, 0.01f);
}
