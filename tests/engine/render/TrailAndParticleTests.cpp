// Trails (points dropped as the object moves, aged by scaled time, cleared) and particle
// systems (bursts, rates, loops, stop and clear, motion), with what their renderers draw.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestScene.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/TrailRenderer.h"

using engine::ParticleSystem;
using engine::TrailRenderer;
using engine::Vec3;
using rendertest::HeadlessScene;
using rendertest::kFrame;

namespace {

TrailRenderer& AddTrail(HeadlessScene& s, float time, float minVertexDistance = 0.1f) {
  engine::GameObject& go = s.scene().CreateGameObject("trail");
  auto& trail = go.AddComponent<TrailRenderer>();
  trail.time = time;
  trail.minVertexDistance = minVertexDistance;
  trail.materials.emplace_back(s.NewMaterial("trail", true));
  return trail;
}

ParticleSystem& AddParticles(HeadlessScene& s) {
  engine::GameObject& go = s.scene().CreateGameObject("effect");
  auto& ps = go.AddComponent<ParticleSystem>();
  auto& renderer = go.AddComponent<engine::ParticleSystemRenderer>();
  renderer.materials.emplace_back(s.NewMaterial("spark", true));
  return ps;
}

void Frames(HeadlessScene& s, int count, Vec3 stepMove = {0, 0, 0}) {
  for (int i = 0; i < count; ++i) {
    if (stepMove != Vec3::Zero()) {
      for (engine::Transform* root : s.scene().RootTransforms())
        if (root->gameObject().Name() == "trail" || root->gameObject().Name() == "effect")
          root->Translate(stepMove, engine::Space::World);
    }
    s.engine.Step(kFrame);
  }
}

}  // namespace

TEST(Trail, PointsAreDroppedAsTheObjectMovesAndExpireAfterTheirTime) {
  HeadlessScene s;
  TrailRenderer& trail = AddTrail(s, 0.1f);
  Frames(s, 30, {0.5f, 0, 0});
  // One point per frame; a point lives while its age is at most 0.1 s (6 frames of 1/60 s).
  EXPECT_GE(trail.positionCount(), 6);
  EXPECT_LE(trail.positionCount(), 7);
  for (int i = 0; i < trail.positionCount(); ++i) EXPECT_LE(trail.GetAge(i), 0.1f + 1e-5f);
  EXPECT_GT(trail.GetPosition(trail.positionCount() - 1).x, trail.GetPosition(0).x) << "oldest first";
  EXPECT_NEAR(trail.GetPosition(trail.positionCount() - 1).x, trail.transform().position().x, 1e-4f);

  trail.emitting = false;
  Frames(s, 10, {0.5f, 0, 0});
  EXPECT_EQ(trail.positionCount(), 0) << "without emission the points age out";
}

TEST(Trail, SmallMovesDropNoPointUntilMinVertexDistanceIsCovered) {
  HeadlessScene s;
  TrailRenderer& trail = AddTrail(s, 10, 0.1f);
  Frames(s, 1);
  ASSERT_EQ(trail.positionCount(), 1) << "the first point is where the object starts";
  Frames(s, 8, {0.04f, 0, 0});
  // 0.04 per frame: a new point every third frame (0.12 >= 0.1).
  EXPECT_EQ(trail.positionCount(), 3);
}

TEST(Trail, PointsAgeWithScaledTimeAndClearRemovesThemAll) {
  HeadlessScene s;
  TrailRenderer& trail = AddTrail(s, 0.05f);
  Frames(s, 3, {1, 0, 0});
  const int before = trail.positionCount();
  ASSERT_GT(before, 0);
  trail.emitting = false;
  engine::Time::SetTimeScale(0);
  Frames(s, 20, {1, 0, 0});
  EXPECT_EQ(trail.positionCount(), before) << "paused game time: nothing ages";
  engine::Time::SetTimeScale(1);

  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
  trail.AddPosition({5, 5, 5});
  EXPECT_EQ(trail.positionCount(), 1);
  EXPECT_EQ(trail.GetPosition(0), (Vec3{5, 5, 5}));
}

TEST(Trail, TheRibbonIsDrawnWithTwoVerticesPerPointAndTheHead) {
  HeadlessScene s;
  TrailRenderer& trail = AddTrail(s, 1);
  trail.widthMultiplier = 0.5f;
  Frames(s, 1);
  EXPECT_TRUE(s.View().draws.empty()) << "one point is no ribbon";
  Frames(s, 4, {0, 0.5f, 0});
  ASSERT_EQ(s.View().draws.size(), 1u);
  const engine::Mesh* ribbon = s.View().draws[0].mesh;
  EXPECT_EQ(ribbon->vertexCount(), 2 * trail.positionCount());
  EXPECT_EQ(ribbon->triangleCount(), 2 * (trail.positionCount() - 1));
  EXPECT_TRUE(ribbon->dynamic);
  // The camera looks down +z at a vertical trail: the ribbon spreads along x by its width.
  EXPECT_NEAR(ribbon->bounds().size().x, 0.5f, 1e-3f);

  trail.SetEnabled(false);
  Frames(s, 1);
  EXPECT_TRUE(s.View().draws.empty());
}

TEST(Trail, TheRibbonIsRebuiltEveryFrameAsPointsComeAndGo) {
  HeadlessScene s;
  TrailRenderer& trail = AddTrail(s, 0.2f);
  trail.transform().SetPosition({-1.5f, 0, 0});  // the whole way stays in view
  Frames(s, 1);
  // Growing while the object moves, then shrinking as the points expire once it stops; the
  // ribbon always has two vertices and two triangles' worth of indices per point and segment.
  int largest = 0;
  for (int frame = 0; frame < 40; ++frame) {
    SCOPED_TRACE(frame);
    Frames(s, 1, frame < 20 ? Vec3{0.15f, 0, 0} : Vec3{0, 0, 0});
    const int points = trail.positionCount();
    largest = std::max(largest, points);
    if (points < 2) {
      EXPECT_TRUE(s.View().draws.empty());
      continue;
    }
    ASSERT_EQ(s.View().draws.size(), 1u);
    const engine::Mesh* ribbon = s.View().draws[0].mesh;
    EXPECT_EQ(ribbon->vertexCount(), 2 * points);
    EXPECT_EQ(ribbon->triangleCount(), 2 * (points - 1));
    EXPECT_EQ(ribbon->colors().size(), ribbon->positions().size());
    EXPECT_EQ(ribbon->uvs().size(), ribbon->positions().size());
    EXPECT_NEAR(ribbon->bounds().size().x, 0.15f * static_cast<float>(points - 1), 1e-3f);
  }
  EXPECT_GT(largest, 5);
  EXPECT_LT(trail.positionCount(), 2);
}

TEST(Particles, AOneShotBurstLivesItsLifetimeThenTheSystemStops) {
  HeadlessScene s;
  ParticleSystem& ps = AddParticles(s);
  ps.looping = false;
  ps.duration = 0.5f;
  ps.rateOverTime = 0;
  ps.startLifetime = 1;
  ps.bursts = {{0, 12}};
  ps.Play();
  Frames(s, 1);
  EXPECT_EQ(ps.particleCount(), 12);
  EXPECT_TRUE(ps.isPlaying());
  Frames(s, 40);  // 0.68 s: cycle over, particles alive
  EXPECT_EQ(ps.particleCount(), 12);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  ASSERT_EQ(s.View().draws.size(), 1u);
  EXPECT_EQ(s.View().draws[0].mesh->vertexCount(), 12 * 4) << "one square per particle";
  Frames(s, 25);  // past 1 s
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(s.View().draws.empty());
}

TEST(Particles, ALoopingRateReachesASteadyCountAndRepeatsItsBursts) {
  HeadlessScene s;
  ParticleSystem& ps = AddParticles(s);
  ps.rateOverTime = 30;
  ps.startLifetime = 0.5f;
  Frames(s, 120);
  // 30 a second living half a second: 15 alive, give or take the frame being emitted.
  EXPECT_GE(ps.particleCount(), 14);
  EXPECT_LE(ps.particleCount(), 16);
  EXPECT_TRUE(ps.isPlaying());

  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  ps.rateOverTime = 0;
  ps.duration = 0.5f;
  ps.startLifetime = 10;
  ps.bursts = {{0, 5}, {0.25f, 1}};
  ps.Play();
  Frames(s, 42);  // 0.7 s: the whole first cycle and the start of the second
  EXPECT_EQ(ps.particleCount(), 5 + 1 + 5);
}

TEST(Particles, StopEndsEmissionWhileLiveParticlesFinish) {
  HeadlessScene s;
  ParticleSystem& ps = AddParticles(s);
  ps.rateOverTime = 60;
  ps.startLifetime = 0.2f;
  ps.maxParticles = 5;
  Frames(s, 30);
  EXPECT_EQ(ps.particleCount(), 5) << "capped by maxParticles";
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  Frames(s, 6);
  EXPECT_GT(ps.particleCount(), 0);
  Frames(s, 10);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST(Particles, GravityAndSimulationSpaceMoveParticles) {
  HeadlessScene s;
  ParticleSystem& ps = AddParticles(s);
  ps.Stop();  // it started on being added; these particles are emitted by hand
  ps.startSpeed = 0;
  ps.startLifetime = 10;
  ps.gravityModifier = 1;
  ps.simulationSpace = engine::ParticleSimulationSpace::World;
  ps.Emit(1);
  for (int i = 0; i < 60; ++i) ps.Simulate(1.0f / 60);
  // Stepped integration of a 1 s fall: close to g/2.
  EXPECT_NEAR(ps.particles()[0].position.y, -0.5f * 9.81f, 0.1f);

  ps.Clear();
  ps.gravityModifier = 0;
  ps.Emit(1);
  ps.transform().SetPosition({10, 0, 0});
  ps.Simulate(kFrame);
  EXPECT_NEAR(ps.particles()[0].position.x, 0, 1e-5f) << "world particles stay where they were emitted";

  ps.Clear();
  ps.simulationSpace = engine::ParticleSimulationSpace::Local;
  ps.Emit(1);
  ps.transform().SetPosition({2, 0, 0});
  s.engine.Step(kFrame);
  ASSERT_EQ(s.View().draws.size(), 1u);
  EXPECT_NEAR(s.View().draws[0].mesh->bounds().center.x, 2, 1e-3f) << "local particles follow the object";
}
