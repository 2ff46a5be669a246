// Ghost trails: the step sampler's sub-steps and their time stamps, the ghost pool, the
// recycling and even re-stamping of a full string, retirement and both fades, and the
// stepped trail's frame timer gated by the shared time ratio.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/core/obstacles/TimeRatio.h"
#include "game/fx/AnimatorStepSampler.h"
#include "game/fx/GhostEffect.h"
#include "game/fx/TestGhostEffect.h"

using engine::GameObject;

namespace {

// Steps a small scene by hand and checks the ghosts, time stamps and pool counts that the step
// sampler and the two trail components leave behind. Most tests build a GhostScene, add an
// animator or an effect to its runner and drive it with Engine::Step; some also call
// SnapLegacyGhost and FadingGhosts directly with chosen times. The time ratio is static and so
// outlives a test: the scene's first member sets it to 1 before the other members are built and
// again after they are gone, which keeps one test's slowing out of the next.
struct NormalRatioAround {
  NormalRatioAround() { TimeRatio::SetCurrentRatio(1); }
  ~NormalRatioAround() { TimeRatio::SetCurrentRatio(1); }
};

/// One layer, one looping state without a clip: its normalised time counts seconds.
std::unique_ptr<engine::AnimatorController> ClockController() {
  auto c = std::make_unique<engine::AnimatorController>();
  engine::AnimatorLayer layer;
  layer.name = "Base";
  engine::AnimatorState state;
  state.name = "Run";
  state.loop = true;
  layer.states.push_back(state);
  c->layers.push_back(layer);
  // The controller is put together in code, so the call that would follow loading is made by hand.
  c->OnAfterLoad();
  return c;
}

// Member order: assets outlive the engine, whose teardown still runs the components' last calls.
struct GhostScene {
  NormalRatioAround ratio;
  std::unique_ptr<engine::AnimatorController> controller = ClockController();
  std::unique_ptr<engine::Mesh> mesh = engine::Mesh::Box({1, 2, 1});
  std::unique_ptr<engine::Material> material = [] {
    auto m = engine::Material::Create(engine::Color::White(), "ghost");
    // One effect fades through vertex colours and the other through the material's alpha, so the
    // source material has both turned on.
    m->transparent = true;
    m->vertexColors = true;
    return m;
  }();
  engine::Engine engine;
  // These references are made from the engine, so they must stay declared below it. Each object
  // hangs under the one before it: Level, Runner, Body.
  GameObject& level = engine.scene().CreateGameObject("Level");
  GameObject& runner = engine.scene().CreateGameObject("Runner", &level.transform());
  GameObject& body = engine.scene().CreateGameObject("Body", &runner.transform());

  GhostScene() {
    // An offset and an uneven scale, so that a copied placement can be told from an untouched
    // transform.
    body.transform().SetLocalPosition({0, 0.9f, 0});
    body.transform().SetLocalScale({1, 1.5f, 1});
  }
  engine::Animator& Anim() {
    auto& a = runner.AddComponent<engine::Animator>();
    a.controller = controller.get();
    return a;
  }
  // Fills the fields straight after adding the component. Callers must do this before the first
  // step, in which the pool is built from them.
  template <class T>
  T& Effect(int count = 20, float life = 1) {
    T& fx = runner.AddComponent<T>();
    fx.mesh = mesh.get();
    fx.usedMat = material.get();
    fx.toCopy = &body;
    fx.maxGhostsCount = count;
    fx.lifeTime = life;
    return fx;
  }
  /// The seconds the only state of the animator has played.
  static float Played(const engine::Animator& a) {
    // Multiplying the length back in gives seconds, whatever length a state without a clip
    // reports.
    const auto s = a.GetCurrentState();
    return s.normalizedTime * s.length;
  }
};

std::vector<float> Ages(const std::vector<GhostInfo>& ghosts, float now) {
  std::vector<float> ages;
  // Keeps the order of the list, so a string sorted from oldest to newest gives falling ages.
  for (const GhostInfo& g : ghosts) ages.push_back(now - g.snapTime);
  return ages;
}

}  // namespace

TEST(AnimatorStepSampler, SubStepsAFrameAndStampsEachStepsEnd) {
  struct Case {
    float frame;
    std::vector<float> offsets;  // from the frame's start
  };
  // With a step of 0.02 s, a frame of 0.05 s splits into 0.02 + 0.02 + 0.01. A frame shorter than
  // the step is still reported once, and a frame of exactly one step gives no empty step after it.
  for (const Case& c : {Case{0.05f, {0.02f, 0.04f, 0.05f}}, Case{0.01f, {0.01f}}, Case{0.02f, {0.02f}}}) {
    GhostScene s;
    engine::Animator& anim = s.Anim();
    s.engine.Step(0.5f);  // first frames out of the way
    std::vector<float> stamps, played;
    // Each report records the stamp together with the time played at that moment, so the loop
    // below can show that the state machine moved before the callback ran.
    AnimatorStepSampler* sampler = AnimatorStepSampler::Get(&s.runner, 0.02f, [&](float t) {
      stamps.push_back(t);
      played.push_back(GhostScene::Played(anim));
    });
    ASSERT_NE(sampler, nullptr);
    EXPECT_FALSE(anim.enabled()) << "the sampler clocks the state machine by hand";
    s.engine.Step(1.0f / 60);  // the sampler's first frame
    // Drops what the earlier frames reported; the baselines below are then read just before the
    // frame under test.
    stamps.clear();
    played.clear();
    const float before = GhostScene::Played(anim);
    const float t0 = engine::Time::time();
    s.engine.Step(c.frame);
    ASSERT_EQ(stamps.size(), c.offsets.size()) << "frame " << c.frame;
    for (std::size_t i = 0; i < stamps.size(); ++i) {
      EXPECT_NEAR(stamps[i], t0 + c.offsets[i], 1e-5f) << "frame " << c.frame << " step " << i;
      EXPECT_NEAR(played[i] - before, c.offsets[i], 1e-5f) << "advanced before each report";
    }
    // Compared exactly, unlike the stamps above: the last stamp may not carry rounding from adding
    // up the sub-steps.
    EXPECT_EQ(stamps.back(), engine::Time::time()) << "the last step ends at the current time";
  }
}

TEST(AnimatorStepSampler, OneSamplerPerObjectThatLeavesWithItsLastCallback) {
  GhostScene s;
  engine::Animator& anim = s.Anim();
  EXPECT_EQ(AnimatorStepSampler::Get(nullptr), nullptr);
  engine::Connection a, b;
  // The last argument receives the connection, which RemoveStepListener needs later to take out
  // this one callback.
  AnimatorStepSampler* first = AnimatorStepSampler::Get(
      &s.runner, 0.02f, [](float) {}, &a);
  AnimatorStepSampler* second = AnimatorStepSampler::Get(
      &s.runner, 0.05f, [](float) {}, &b);
  EXPECT_EQ(first, second);
  // Both callbacks share one sampler and so one step; the later call's 0.05 replaces the earlier
  // 0.02.
  EXPECT_FLOAT_EQ(first->timeStep, 0.05f);
  EXPECT_FALSE(anim.enabled());

  first->RemoveStepListener(a);
  EXPECT_TRUE(first->IsLive()) << "one callback remains";
  first->RemoveStepListener(b);
  EXPECT_FALSE(first->IsLive());
  EXPECT_TRUE(anim.enabled()) << "the engine advances the state machine again at once";
  // The sampler stops being live at once, but its absence from the object is checked only after a
  // frame has passed.
  s.engine.Step(1.0f / 60);
  EXPECT_EQ(s.runner.GetComponent<AnimatorStepSampler>(), nullptr);
  // Asked for without a callback, the sampler is live all the same and takes the animator over
  // again.
  AnimatorStepSampler* again = AnimatorStepSampler::Get(&s.runner);
  ASSERT_NE(again, nullptr) << "a new sampler replaces the removed one";
  EXPECT_TRUE(again->IsLive());
  EXPECT_FALSE(anim.enabled());
}

namespace {
// Has no behaviour of its own; the test needs only its lifetime.
struct StepOwner : engine::Component {};
}  // namespace

TEST(AnimatorStepSampler, AnOwnedCallbackEndsWithItsOwner) {
  GhostScene s;
  s.Anim();
  // The owner sits on an object of its own, so destroying it leaves the runner and its animator in
  // place. The end of the calls can then come only from the owner's end.
  GameObject& ownerObject = s.engine.scene().CreateGameObject("Owner");
  const engine::Component& owner = ownerObject.AddComponent<StepOwner>();
  int calls = 0;
  AnimatorStepSampler::Get(&s.runner, 0.02f, owner, [&](float) { ++calls; });
  s.engine.Step(0.05f);
  EXPECT_GT(calls, 0);
  engine::Destroy(ownerObject);
  s.engine.Step(1.0f / 60);  // the destroy takes effect at the end of the frame
  // Counted after the frame that carries out the destroy, so a call made during that frame would
  // not fail the test.
  const int before = calls;
  s.engine.Step(0.05f);
  EXPECT_EQ(calls, before) << "a destroyed owner's callback is never called again";
}

TEST(GhostEffect, BuildsItsPoolBesideTheCharacterBeforeTheFirstFrame) {
  GhostScene s;
  // Five differs from the helper's usual 20, so the child count below must come from this field.
  GhostEffect& fx = s.Effect<GhostEffect>(5);
  s.engine.Step(1.0f / 60);
  GameObject* container = fx.LGObject();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->Name(), "_LegacyGhosting:Runner");
  EXPECT_EQ(container->transform().parent(), &s.level.transform()) << "beside the character, not under it";
  ASSERT_EQ(container->transform().childCount(), 5);
  GameObject& ghost = container->transform().GetChild(0)->gameObject();
  EXPECT_EQ(ghost.Name(), "_SnappedGhost");
  GameObject& shape = ghost.transform().GetChild(0)->gameObject();
  EXPECT_EQ(shape.Name(), "_mesh:Body");
  // The shape repeats the body's placement relative to the runner, so a ghost set down at the
  // runner's position shows the body at its right height.
  EXPECT_EQ(shape.transform().localPosition(), (engine::Vec3{0, 0.9f, 0}));
  EXPECT_EQ(shape.transform().localScale(), (engine::Vec3{1, 1.5f, 1}));
  // Each ghost has its own mesh and material, so fading one leaves the others alone.
  const auto* filter = shape.GetComponent<engine::MeshFilter>();
  ASSERT_NE(filter, nullptr);
  EXPECT_NE(filter->sharedMesh(), s.mesh.get());
  // An equal vertex count together with a different pointer shows a copy of the source mesh, not
  // an empty one.
  EXPECT_EQ(filter->sharedMesh()->vertexCount(), s.mesh->vertexCount());
  EXPECT_NE(shape.GetComponent<engine::MeshRenderer>()->sharedMaterial(), s.material.get());
  // This effect starts snapping by itself, while TestGhostEffect waits for a report of the time
  // ratio.
  EXPECT_TRUE(fx.snapping());
  EXPECT_NE(fx.animSamp(), nullptr);
}

TEST(GhostEffect, SnapsAtTheCharactersPlacementOnEverySubStep) {
  GhostScene s;
  GhostEffect& fx = s.Effect<GhostEffect>();
  s.engine.Step(1.0f / 60);  // pool built, sampler added
  s.engine.Step(1.0f / 60);  // the sampler's first frame: one snapshot
  const std::size_t before = fx.ghosts().size();
  // Moved before the step, so the newest snapshot has to show the new place and not the one where
  // the pool was built.
  s.runner.transform().SetPosition({3, 0, 7});
  s.engine.Step(0.05f);
  // One frame adds three ghosts, so the snapshots follow the sampler's sub-steps and not the frame
  // count.
  ASSERT_EQ(fx.ghosts().size(), before + 3);
  const GhostInfo* last = fx.lastGhost();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->snapTime, engine::Time::time());
  EXPECT_EQ(last->snappedObject->transform().position(), (engine::Vec3{3, 0, 7}));
  EXPECT_TRUE(last->snappedObject->activeSelf());
  // A ghost is either shown or in the pool, so the two counts add up to the 20 that were built.
  EXPECT_EQ(fx.ghostPool().size(), 20 - fx.ghosts().size());
}

TEST(GhostEffect, TheSnapshotPastAFullStringRecyclesTheOldestAndReStampsEvenly) {
  GhostScene s;
  GhostEffect& fx = s.Effect<GhostEffect>(20, 1);
  s.engine.Step(1.0f / 60);
  fx.EndSnapping();  // snapshots by hand only
  // Stamps run from 10.00 to 10.38 and use up the pool, so the next snapshot has to take a ghost
  // from the string itself.
  for (int i = 0; i < 20; ++i) fx.SnapLegacyGhost(10 + 0.02f * i);
  // The object is remembered by address, because its entry moves from the front of the list to the
  // back.
  const GameObject* oldest = fx.ghosts().front().snappedObject.Get();
  const float now = 10.5f;
  fx.SnapLegacyGhost(now);
  ASSERT_EQ(fx.ghosts().size(), 20u);
  EXPECT_EQ(fx.ghosts().back().snappedObject.Get(), oldest) << "the oldest ghost is the newest now";
  const std::vector<float> ages = Ages(fx.ghosts(), now);
  // The even spacing is the life divided by the count, 1 / 20 = 0.05 s, so the ages run from 0.95
  // at index 0 down to 0 at index 19. Without the new stamps the front ghost would still carry
  // 10.02 and be 0.48 s old.
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(ages[i], 0.95f - 0.05f * i, 1e-5f) << "ghost " << i;
  EXPECT_TRUE(fx.ghostPool().empty());
}

TEST(GhostEffect, RetiresOnlyPastItsLifeAndFadesTheRestAlongTheGradient) {
  GhostScene s;
  GhostEffect& fx = s.Effect<GhostEffect>(4, 1);
  // Keys pair a value with its time: red turns to blue while alpha falls from 1 to 0. Each end and
  // the middle therefore have a colour of their own.
  fx.colorOverTimeline.SetKeys({{engine::Color{1, 0, 0, 1}, 0}, {engine::Color{0, 0, 1, 1}, 1}}, {{1, 0}, {0, 1}});
  s.engine.Step(1.0f / 60);
  fx.EndSnapping();
  fx.SnapLegacyGhost(1.0f);
  fx.SnapLegacyGhost(1.5f);
  // The clock is set and the fade called directly, without a step, so the ages are exact and the
  // test can stand right on the limit.
  engine::Time::Mutable().time = 2.0;  // ages 1 (exactly its life) and 0.5
  fx.FadingGhosts();
  ASSERT_EQ(fx.ghosts().size(), 2u) << "an age equal to the life stays one more frame";
  // The gradient is read at age over life: 1 / 1 gives its end, clear blue, and 0.5 / 1 its
  // middle, half of each colour at half alpha.
  const engine::Color32 end = engine::Color32::FromColor({0, 0, 1, 0});
  const engine::Color32 mid = engine::Color32::FromColor({0.5f, 0, 0.5f, 0.5f});
  // The size is checked first, because the loops below would pass without comparing anything on an
  // empty list.
  ASSERT_EQ(fx.ghosts()[0].mesh->colors().size(), static_cast<std::size_t>(s.mesh->vertexCount()));
  for (engine::Color32 c : fx.ghosts()[0].mesh->colors()) EXPECT_EQ(c, end);
  for (engine::Color32 c : fx.ghosts()[1].mesh->colors()) EXPECT_EQ(c, mid);

  // The first ghost is now 1.001 s old and retires; the second, at 0.501 s, stays.
  engine::Time::Mutable().time = 2.001;
  fx.FadingGhosts();
  ASSERT_EQ(fx.ghosts().size(), 1u);
  EXPECT_EQ(fx.ghostPool().size(), 3u);
  // A retired ghost joins the end of the pool and is hidden, ready to be shown again.
  EXPECT_FALSE(fx.ghostPool().back().snappedObject->activeSelf());
  engine::Time::Mutable().time = 9;
  fx.FadingGhosts();
  EXPECT_TRUE(fx.ghosts().empty());
  EXPECT_EQ(fx.lastGhost(), nullptr) << "the latest snapshot is forgotten once retired";
}

TEST(GhostEffect, EndSnappingStopsSnapshotsWhileTheGhostsFadeOut) {
  GhostScene s;
  GhostEffect& fx = s.Effect<GhostEffect>(20, 0.2f);
  for (int i = 0; i < 3; ++i) s.engine.Step(1.0f / 60);
  ASSERT_FALSE(fx.ghosts().empty());
  fx.SetSnapping(false);
  s.engine.Step(1.0f / 60);
  EXPECT_EQ(s.runner.GetComponent<AnimatorStepSampler>(), nullptr) << "the sampler leaves with its last callback";
  const std::size_t shown = fx.ghosts().size();
  s.engine.Step(0.05f);
  // Ghosts may retire during this frame, so the count can fall but must not grow.
  EXPECT_LE(fx.ghosts().size(), shown);
  // Twenty frames are about 0.33 s, longer than the 0.2 s life, so even the newest ghost has run
  // out.
  for (int i = 0; i < 20; ++i) s.engine.Step(1.0f / 60);
  EXPECT_TRUE(fx.ghosts().empty());
  fx.SetSnapping(true);
  s.engine.Step(1.0f / 60);
  EXPECT_FALSE(fx.ghosts().empty()) << "snapping again brings a sampler back";
}

TEST(GhostEffect, DestroyingTheEffectRemovesItsGhosts) {
  GhostScene s;
  GhostEffect& fx = s.Effect<GhostEffect>();
  s.engine.Step(1.0f / 60);
  // A Ref tests false once its object is destroyed, where a plain pointer would dangle.
  engine::Ref<GameObject> container = fx.LGObject();
  // Only the component goes and the runner stays, so the container beside it does not vanish with
  // a parent; the effect has to remove it.
  engine::Destroy(fx);
  s.engine.Step(1.0f / 60);
  s.engine.Step(1.0f / 60);
  EXPECT_FALSE(container);
  EXPECT_EQ(s.runner.GetComponent<AnimatorStepSampler>(), nullptr);
}

TEST(TestGhostEffect, TakesNoSnapshotBeforeTheFirstRatioReport) {
  GhostScene s;
  TestGhostEffect& fx = s.Effect<TestGhostEffect>();
  // The scene set the ratio before the effect was added, so half a second passes without the
  // effect hearing of any change.
  for (int i = 0; i < 30; ++i) s.engine.Step(1.0f / 60);
  EXPECT_FALSE(fx.snapping());
  EXPECT_TRUE(fx.ghosts().empty());
  ASSERT_NE(fx.LGObject(), nullptr);
  // The pool is built all the same; only the snapshots wait.
  EXPECT_EQ(fx.ghostPool().size(), 20u);
}

TEST(TestGhostEffect, SnapsOnFrameBoundariesOnlyAtNormalSpeed) {
  GhostScene s;
  // A quarter turn, so a container left unturned would fail the comparison below.
  s.runner.transform().SetLocalRotation(engine::Quat::Euler({0, 90, 0}));
  // A life of 5 s outlasts the whole test, so no ghost retires and the counts change only through
  // snapshots.
  TestGhostEffect& fx = s.Effect<TestGhostEffect>(20, 5);
  fx.timeStep = 0.02f;
  s.engine.Step(0.015f);
  EXPECT_EQ(fx.LGObject()->transform().localRotation(), s.runner.transform().localRotation())
      << "the container is turned like the model's parent";
  TimeRatio::SetCurrentRatio(0.3f);
  TimeRatio::SetCurrentRatio(1);  // the end of a slowing starts the snapshots
  EXPECT_TRUE(fx.snapping());
  std::vector<float> stamps;
  for (int i = 0; i < 8; ++i) {
    s.engine.Step(0.015f);
    // Notes a stamp only when it differs from the last one, so a frame without a snapshot adds
    // nothing.
    if (!fx.ghosts().empty() && (stamps.empty() || fx.lastGhost()->snapTime != stamps.back()))
      stamps.push_back(fx.lastGhost()->snapTime);
  }
  ASSERT_EQ(stamps.size(), 4u) << "every second frame of 0.015 s";
  // One frame of 0.015 s falls short of the 0.02 s step and two make 0.03 s, so eight frames give
  // four snapshots. The equal gaps show that the timer starts again from zero: with the spare 0.01
  // s carried over, the next frame would already reach 0.025 s and snap.
  for (std::size_t i = 1; i < stamps.size(); ++i) EXPECT_NEAR(stamps[i] - stamps[i - 1], 0.03f, 1e-5f);

  TimeRatio::SetCurrentRatio(0.5f);  // slowed: no new snapshot from now on
  const std::size_t shown = fx.ghosts().size();
  for (int i = 0; i < 8; ++i) s.engine.Step(0.015f);
  EXPECT_EQ(fx.ghosts().size(), shown);
}

TEST(TestGhostEffect, FadesByTintingEachGhostsOwnMaterial) {
  GhostScene s;
  TestGhostEffect& fx = s.Effect<TestGhostEffect>(4, 1);
  s.engine.Step(1.0f / 60);
  // Taken by hand, as no ratio report has started the snapshots.
  fx.SnapLegacyGhost(1.0f);
  fx.SnapLegacyGhost(1.75f);
  // The ages are 1 and 0.25 s of a 1 s life, which leaves alphas of 0 and 0.75. The first ghost is
  // exactly at its life and so is still listed.
  engine::Time::Mutable().time = 2.0;
  fx.FadingGhosts();
  ASSERT_EQ(fx.ghosts().size(), 2u);
  ASSERT_EQ(fx.ghosts()[0].listMat.size(), 1u);
  EXPECT_FLOAT_EQ(fx.ghosts()[0].listMat[0]->color.a, 0);
  // Alpha 0.75 quantised to 8 bits: 191 / 255.
  EXPECT_FLOAT_EQ(fx.ghosts()[1].listMat[0]->color.a, 191.0f / 255.0f);
  EXPECT_FLOAT_EQ(s.material->color.a, 1) << "the shared material is never tinted";
}

TEST(TestGhostEffect, LeavesTheRatioEventAndItsGhostsWhenDestroyed) {
  GhostScene s;
  // Counted relative to what is there, since the event is static and may already have listeners.
  const std::size_t listeners = TimeRatio::RatioChanged.Count();
  TestGhostEffect& fx = s.Effect<TestGhostEffect>();
  s.engine.Step(1.0f / 60);
  EXPECT_EQ(TimeRatio::RatioChanged.Count(), listeners + 1);
  engine::Ref<GameObject> container = fx.LGObject();
  // Destroying the runner takes the effect with it, but the container hangs under Level and has to
  // be removed separately.
  engine::Destroy(s.runner);
  s.engine.Step(1.0f / 60);
  s.engine.Step(1.0f / 60);
  EXPECT_EQ(TimeRatio::RatioChanged.Count(), listeners);
  EXPECT_FALSE(container);
  TimeRatio::SetCurrentRatio(0.5f);  // no listener left to reach a destroyed trail
}

TEST(TestGhostEffect, EachSnapshotShowsTheSkinnedBodysPoseAtThatMoment) {
  GhostScene s;
  // The body as a one-bone skinned renderer: a bar along +x that its bone turns.
  auto bar = std::make_unique<engine::Mesh>();
  // Vertex 1 is the far end of the bar, at x = 1; the checks below follow that point.
  bar->SetGeometry({{0, 0, 0}, {1, 0, 0}, {1, 0.1f, 0}}, {}, {}, {}, {0, 1, 2});
  bar->RecalculateNormals();
  std::vector<engine::BoneWeight> w(3);
  // Full weight on one bone, so the bar turns rigidly with it.
  for (auto& x : w) x.weights = {1, 0, 0, 0};
  bar->SetSkin(w, {engine::Matrix4x4::Identity()});
  engine::Transform& bone = s.engine.scene().CreateGameObject("Bone", &s.body.transform()).transform();
  auto& skinned = s.body.AddComponent<engine::SkinnedMeshRenderer>();
  skinned.SetOwnedMesh(std::move(bar));
  skinned.bones = {&bone};
  TestGhostEffect& fx = s.Effect<TestGhostEffect>(4, 5);
  fx.mesh = nullptr;  // shows the body itself
  // Shorter than a frame of 0.015 s, so each frame at normal speed takes one snapshot.
  fx.timeStep = 0.01f;
  s.engine.Step(0.015f);
  TimeRatio::SetCurrentRatio(0.3f);
  TimeRatio::SetCurrentRatio(1);
  s.engine.Step(0.015f);
  ASSERT_EQ(fx.ghosts().size(), 1u);
  const engine::Mesh* first = fx.ghosts().back().mesh;
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->positions()[1].x, 1, 1e-4f);
  // A quarter turn about the forward axis carries the bar's end from (1, 0, 0) to (0, 1, 0).
  bone.SetLocalRotation(engine::Quat::AngleAxis(90, engine::Vec3::Forward()));
  s.engine.Step(0.015f);
  ASSERT_EQ(fx.ghosts().size(), 2u);
  const engine::Mesh* second = fx.ghosts().back().mesh;
  // The height is 1, not 1.5 or 1.9: the body's scale and offset are not baked into the ghost's
  // vertices.
  EXPECT_NEAR(second->positions()[1].y, 1, 1e-4f) << "the bar stands up in the new snapshot";
  EXPECT_NEAR(first->positions()[1].x, 1, 1e-4f) << "the earlier ghost keeps its pose";
  EXPECT_FALSE(second->skinned()) << "ghosts are rigid copies";
}
