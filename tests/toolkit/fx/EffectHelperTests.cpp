// Effect helpers: pooled one-shot effects placed at their spawner with particles, sound and a
// camera shake; the delayed release back to the pool; a disabled parent silencing an effect;
// billboards, sorting layers, placing between two objects and hiding on start.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "support/LogCapture.h"
#include "toolkit/fx/DelayedDestroy.h"
#include "toolkit/fx/DisableOnStart.h"
#include "toolkit/fx/FX.h"
#include "toolkit/fx/FXCamAnimator.h"
#include "toolkit/fx/FacingCamera.h"
#include "toolkit/fx/PlaceBetween.h"
#include "toolkit/fx/SortingLayer.h"
#include "toolkit/pooling/PoolingScenes.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using TAMRIK::PellorToolkit::DelayedDestroy;
using TAMRIK::PellorToolkit::FX;
using TAMRIK::PellorToolkit::FXCamAnimator;
using TAMRIK::PellorToolkit::Pooling::PooledObject;

namespace {

// Step length in seconds for the tests here, 60 steps to a second.
constexpr float kFrame = 1.0f / 60.0f;

// Builds the smallest controller the camera shake needs: one trigger and one layer with one state.
// The state gets no transition, so no change of state uses the trigger up before a test reads it.
std::unique_ptr<engine::AnimatorController> ShakeController() {
  auto c = std::make_unique<engine::AnimatorController>();
  engine::AnimatorParameter shake;
  shake.name = "Shake";
  shake.type = "trigger";
  c->parameters.push_back(shake);
  engine::AnimatorLayer layer;
  layer.name = "Base";
  engine::AnimatorState idle;
  idle.name = "Idle";
  layer.states.push_back(idle);
  c->layers.push_back(layer);
  // The controller is built in code and not loaded from a file, so the after-load hook is called
  // by hand, once the parameters and layers are complete.
  c->OnAfterLoad();
  return c;
}

// Member order: templates and assets outlive the engine, whose teardown still runs the
// components' last calls.
struct FxScene {
  engine::Scene templates{false, "templates"};
  // The clip's name reappears in the name of the sound object, "SFX_beep", which the first test
  // checks.
  std::unique_ptr<engine::AudioClip> beep =
      engine::AudioClip::FromSamples("beep", 1, 8000, std::vector<std::int16_t>(8000, 1000));
  std::unique_ptr<engine::AnimatorController> shake = ShakeController();
  GameObject& fxRoot = poolingscenes::PooledTemplate(templates, "Burst");
  FX& fx = fxRoot.AddComponent<FX>();
  // Filled in by the constructor, because the particle system sits on a child object that is
  // created there.
  engine::ParticleSystem* sparks = nullptr;
  engine::Engine engine;
  TAMRIK::PellorToolkit::Pooling::PoolsManager& pools = poolingscenes::MakeManager(engine.scene());
  GameObject& cameraObject = engine.scene().CreateGameObject("Camera");

  FxScene() {
    GameObject& child = templates.CreateGameObject("Sparks", &fxRoot.transform());
    sparks = &child.AddComponent<engine::ParticleSystem>();
    sparks->looping = false;
    // With playOnAwake off, a playing system proves that the effect itself started it.
    sparks->playOnAwake = false;
    sparks->duration = 0.2f;
    // A rate of 0 leaves the burst at time 0 as the sole source of particles.
    sparks->bursts = {{0, 12}};
    sparks->rateOverTime = 0;
    child.AddComponent<engine::ParticleSystemRenderer>();
    fx.particlesArray = {sparks};
    fx.soundFx.clip = beep.get();
    fx.cameraTrigger = "Shake";
    cameraObject.AddComponent<engine::Camera>().isMain = true;
  }
  // Optional on purpose: a test that doesn't call it has a main camera without an FXCamAnimator.
  // Call it before playing the effect whose shake is to be read, and at most once per scene, since
  // each call adds both components again.
  FXCamAnimator& CamShaker() {
    auto& anim = cameraObject.AddComponent<engine::Animator>();
    anim.controller = shake.get();
    auto& shaker = cameraObject.AddComponent<FXCamAnimator>();
    shaker.animator = &anim;
    return shaker;
  }
  // Returns the instance's own particle system, not the template's. It relies on the sparks being
  // child 0, which holds because they come with the template while the sound object is parented to
  // the instance later.
  static engine::ParticleSystem& Sparks(FX& instance) {
    return *instance.gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>();
  }
  // Looks the pointer up in the list of live renderers and compares addresses without
  // dereferencing it, so the answer is false for anything not listed.
  static bool Drawn(const engine::Renderer* r) {
    const auto& live = engine::Renderer::Live();
    return std::find(live.begin(), live.end(), r) != live.end();
  }
};

}  // namespace

TEST(FX, PlaysFromItsPoolAtTheSpawnerWithParticlesSoundAndCameraShake) {
  FxScene s;
  FXCamAnimator& shaker = s.CamShaker();
  GameObject& holder = s.engine.scene().CreateGameObject("Holder");
  // Holder and spawner stand in different places, so the checks can tell which one gave the
  // position and which one became the parent.
  holder.transform().SetPosition({-4, 0, 0});
  GameObject& spawner = s.engine.scene().CreateGameObject("Spawner");
  spawner.transform().SetPosition({5, 1, 2});
  spawner.transform().SetRotation(Quat::Euler(0, 90, 0));

  FX* instance = s.fx.PlayInstance(&spawner.transform(), &holder.transform());
  ASSERT_NE(instance, nullptr);
  EXPECT_NE(instance, &s.fx);
  EXPECT_TRUE(instance->GetComponent<PooledObject>()->Used());
  EXPECT_TRUE(instance->gameObject().activeInHierarchy());
  EXPECT_EQ(instance->transform().parent(), &holder.transform());
  EXPECT_EQ(instance->transform().position(), (Vec3{5, 1, 2}));
  // Compared as an angle with a tolerance, because the rotation passes through the parent's
  // transform and may round.
  EXPECT_NEAR(Quat::Angle(instance->transform().rotation(), spawner.transform().rotation()), 0, 1e-3f);
  EXPECT_TRUE(FxScene::Sparks(*instance).isPlaying());
  ASSERT_NE(instance->SfxInstance.Get(), nullptr);
  EXPECT_EQ(instance->SfxInstance->gameObject().Name(), "SFX_beep");
  EXPECT_EQ(instance->SfxInstance->transform().parent(), &instance->transform());
  EXPECT_TRUE(shaker.animator->GetBool("Shake"));

  // Without another parent the spawner itself holds the instance.
  FX* second = FX::TryPlayInstance(&s.fx, &spawner.transform());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->transform().parent(), &spawner.transform());
  // The spawner is rotated and off the origin, so converting to local space may leave a tiny
  // remainder instead of an exact zero.
  EXPECT_LT(second->transform().localPosition().Magnitude(), 1e-5f);
  EXPECT_EQ(FX::TryPlayInstance(nullptr, &spawner.transform()), nullptr);
}

TEST(FX, WithoutSpawnerParentOrDefaultTheInstanceStaysWhereThePoolPutIt) {
  FxScene s;
  FX* instance = s.fx.PlayInstance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->transform().parent(), nullptr);
  EXPECT_EQ(instance->transform().position(), Vec3::Zero());
  EXPECT_EQ(instance->transform().rotation(), Quat::Identity());

  GameObject& corner = s.engine.scene().CreateGameObject("Corner");
  corner.transform().SetPosition({1, 2, 3});
  // Set on the template, and used when neither spawner nor parent is passed. It then supplies
  // both, as the parent and position checks show.
  s.fx.defaultSpawningCont = &corner.transform();
  FX* placed = s.fx.PlayInstance();
  EXPECT_EQ(placed->transform().parent(), &corner.transform());
  EXPECT_EQ(placed->transform().position(), (Vec3{1, 2, 3}));
}

TEST(FX, ACameraTriggerWithNoCameraAnimatorLeavesTheRestPlaying) {
  FxScene s;  // the main camera carries no FXCamAnimator
  // Capturing starts before the first play, so the zero warnings at the end cover both situations.
  testsupport::LogCapture logs;
  FX* instance = s.fx.PlayInstance();
  EXPECT_TRUE(FxScene::Sparks(*instance).isPlaying());
  EXPECT_NE(instance->SfxInstance.Get(), nullptr);
  s.cameraObject.SetActive(false);  // and with no camera at all
  FX* again = s.fx.PlayInstance();
  EXPECT_TRUE(FxScene::Sparks(*again).isPlaying());
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Warning), 0);
}

TEST(FX, ADisabledParentStopsItsEffectAtOnce) {
  FxScene s;
  GameObject& holder = s.engine.scene().CreateGameObject("Holder");
  // The holder is passed as the spawner and so becomes the parent, which is what lets disabling it
  // reach the effect.
  FX* instance = s.fx.PlayInstance(&holder.transform());
  s.engine.Step(kFrame);
  // The Ref is kept apart from the instance so that the test can watch it turn empty once the
  // sound object is destroyed. The raw source pointer below can't tell that, and is therefore not
  // used after the next Step.
  engine::Ref<TAMRIK::PellorToolkit::SFXInstance> sound = instance->SfxInstance;
  ASSERT_TRUE(sound);
  engine::AudioSource* source = sound->audioSource.Get();
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(source->isPlaying());
  const auto* sparksRenderer = instance->gameObject().GetComponentInChildren<engine::ParticleSystemRenderer>();
  ASSERT_TRUE(FxScene::Drawn(sparksRenderer));

  // No Step lies between this call and the next two checks: sound and drawing must stop inside
  // SetActive. Only the destruction of the sound object may wait for the frame.
  holder.SetActive(false);
  EXPECT_FALSE(source->isPlaying()) << "silent in the same call";
  EXPECT_FALSE(FxScene::Drawn(sparksRenderer)) << "its particles no longer draw";
  s.engine.Step(kFrame);
  EXPECT_FALSE(sound) << "and its sound object is gone by the end of the frame";

  // Going back to the pool silences the effect's sound the same way.
  FX* other = s.fx.PlayInstance();
  engine::AudioSource* otherSource = other->SfxInstance->audioSource.Get();
  ASSERT_TRUE(otherSource->isPlaying());
  TAMRIK::PellorToolkit::Pooling::PoolsManager::ReleaseObject(other->gameObject());
  EXPECT_FALSE(otherSource->isPlaying());
}

TEST(DelayedDestroy, GivesAPooledEffectBackAfterItsDelayAndRestartsWhenHandedOut) {
  struct Case {
    float delay;
    bool unscaled;
    float timeScale;
    int frames;  // the frame of the release, counting the first as 1
  };
  // Delays between frame boundaries, so float sums cannot move the release by a frame.
  for (const Case& c : {Case{0, false, 1, 1}, Case{0.49f, false, 1, 30}, Case{0.24f, true, 0, 15}}) {
    FxScene s;
    // Added to the template before anything is played, so that the instances made from it carry
    // the component with these settings.
    auto& release = s.fxRoot.AddComponent<DelayedDestroy>();
    release.delay = c.delay;
    release.unscaledTime = c.unscaled;
    engine::Time::SetTimeScale(c.timeScale);
    FX* instance = s.fx.PlayInstance();
    auto* pooled = instance->GetComponent<PooledObject>();
    int frames = 0;
    // The cap of 200 turns a release that does not come into a wrong frame count instead of an
    // endless loop.
    while (pooled->Used() && frames < 200) {
      s.engine.Step(kFrame);
      ++frames;
    }
    // The time scale is global, so it is restored before the checks and before the next case
    // builds its scene.
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(frames, c.frames) << "delay " << c.delay;
    EXPECT_FALSE(instance->gameObject().activeSelf());
    // A parked instance is inactive and hangs under the pool's container instead of where it was
    // played.
    EXPECT_EQ(instance->transform().parent(), s.pools.PoolsContainer().Get());

    auto* countdown = instance->GetComponent<DelayedDestroy>();
    // A value no case uses as its delay, so the check below passes only if handing the instance
    // out again resets it.
    countdown->remainingDelay = -3;
    FX* again = s.fx.PlayInstance();
    EXPECT_EQ(again, instance) << "the parked instance is reused";
    EXPECT_FLOAT_EQ(countdown->remainingDelay, c.delay) << "the countdown restarts";
  }
}

TEST(EffectHelpers, PlaceBetweenFacingCameraSortingLayerAndDisableOnStart) {
  FxScene s;
  // A tilted camera: a card left at its default rotation would fail the comparison at the end.
  s.cameraObject.transform().SetRotation(Quat::Euler(30, 45, 0));
  GameObject& a = s.engine.scene().CreateGameObject("A");
  GameObject& b = s.engine.scene().CreateGameObject("B");
  a.transform().SetPosition({0, 0, 0});
  b.transform().SetPosition({4, 2, -6});
  GameObject& link = s.engine.scene().CreateGameObject("Link");
  link.transform().SetPosition({9, 9, 9});
  auto& between = link.AddComponent<TAMRIK::PellorToolkit::PlaceBetween>();
  between.obj1 = &a.transform();
  between.Place();
  EXPECT_EQ(link.transform().position(), (Vec3{9, 9, 9})) << "one end missing: no move";
  between.obj2 = &b.transform();
  between.Place();
  // The midpoint of the two ends, per axis: (0 + 4) / 2, (0 + 2) / 2 and (0 - 6) / 2.
  EXPECT_EQ(link.transform().position(), (Vec3{2, 1, -3}));

  GameObject& card = s.engine.scene().CreateGameObject("Card");
  card.AddComponent<TAMRIK::PellorToolkit::FacingCamera>();
  auto& renderer = card.AddComponent<engine::MeshRenderer>();
  // The object is switched off while the layer is added and filled in, so that the component first
  // runs with its name and order already set.
  card.SetActive(false);
  auto& layer = card.AddComponent<TAMRIK::PellorToolkit::SortingLayer>();
  layer.SortingLayerName = "Effects";
  layer.SortingOrder = 4;
  card.SetActive(true);  // created: applied
  EXPECT_EQ(renderer.sortingLayer, "Effects");
  EXPECT_EQ(renderer.sortingOrder, 4);
  // The setter has to reach the renderer at once, without another activation or a frame.
  layer.SetSortingOrder(-2);
  EXPECT_EQ(renderer.sortingOrder, -2);

  GameObject& hint = s.engine.scene().CreateGameObject("Hint");
  hint.AddComponent<TAMRIK::PellorToolkit::DisableOnStart>();
  EXPECT_TRUE(hint.activeSelf());
  // One frame serves two checks: the hint hides itself on its start, and the card turns to match
  // the camera.
  s.engine.Step(kFrame);
  EXPECT_FALSE(hint.activeSelf());
  EXPECT_NEAR(Quat::Angle(card.transform().rotation(), s.cameraObject.transform().rotation()), 0, 1e-3f);
}
