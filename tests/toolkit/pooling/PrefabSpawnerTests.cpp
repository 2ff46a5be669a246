// Prefab spawners: one instance kept at the spawner's origin, emptied and refilled with the
// pooled object that carries the spawner, recursive spawning, and spawning outside play mode.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "support/LogCapture.h"
#include "toolkit/pooling/PoolingScenes.h"
#include "toolkit/pooling/PrefabSpawner.h"

using namespace poolingscenes;
using engine::GameObject;
using engine::LogLevel;
using engine::Quat;
using engine::Ref;
using engine::Transform;
using engine::Vec3;
using TAMRIK::PellorToolkit::Pooling::GenericPrefabSpawner;
using TAMRIK::PellorToolkit::Pooling::PrefabSpawner;

namespace {

// Counts calls of the spawn hook, so a test can tell a spawn that did its work from one that
// returned early: the count stays 0 without a prefab and goes up by one for each completed spawn.
struct CountingSpawner : GenericPrefabSpawner<Transform> {
  int spawned = 0;
  void OnSpawned() override { ++spawned; }
};

// Counts hand-outs of every object carrying it; clones share the counter.
int resets = 0;
// The count is kept outside the component because every clone has a ResetCounter of its own, and a
// member would only count the hand-outs of that one clone.
struct ResetCounter : engine::Component, TAMRIK::PellorToolkit::PooledObjectListener {
  void OnRelease() override {}
  void OnReset() override { ++resets; }
};

/// A spawner on a new object, with its prefab set before its creation runs.
template <class S>
S& AddSpawner(engine::Scene& scene, const char* name, const Transform* prefab, Transform* parent = nullptr) {
  GameObject& go = scene.CreateGameObject(name, parent);
  // While the object is inactive the component can be added without its creation running, which
  // leaves time to set the prefab. SetActive(true) then triggers the first spawn, so the returned
  // spawner already holds its instance unless the prefab is null.
  go.SetActive(false);
  S& spawner = go.AddComponent<S>();
  spawner.prefab = prefab;
  go.SetActive(true);
  return spawner;
}

// The check is non-fatal: with two children the test is marked failed, yet the first child is
// still returned. Callers need at least one child.
GameObject& OnlyChild(const Transform& t) {
  EXPECT_EQ(t.childCount(), 1);
  return t.GetChild(0)->gameObject();
}

}  // namespace

TEST(PrefabSpawner, WithoutPrefabSpawnDoesNothingNotEvenCleaning) {
  testsupport::LogCapture logs;
  engine::Engine engine;
  GameObject& go = engine.scene().CreateGameObject("spawner");
  Ref<GameObject> kept = &engine.scene().CreateGameObject("kept", &go.transform());
  auto& spawner = go.AddComponent<CountingSpawner>();

  spawner.Spawn();
  // Destruction in play mode can wait for the frame to advance, so a frame is run before
  // concluding that the child survived.
  engine.Step(1.0f / 60.0f);
  EXPECT_TRUE(kept);
  EXPECT_EQ(go.transform().childCount(), 1);
  EXPECT_EQ(spawner.spawned, 0);
}

TEST(PrefabSpawner, KeepsOneInstanceAtItsOriginAndRespawnsFromThePool) {
  // Declared before the engine, so it is destroyed after it: the templates outlive the scene whose
  // spawners and pools point to them.
  engine::Scene templates(false, "templates");
  GameObject& gem = PooledTemplate(templates, "Gem");
  // The template's pose differs from the identity in position, rotation and scale, so the checks
  // below prove that the spawner resets all three instead of keeping the template's values.
  gem.transform().SetLocalPosition({5, 0, 0});
  gem.transform().SetLocalEulerAngles({0, 30, 0});
  gem.transform().SetLocalScale({2, 2, 2});
  testsupport::LogCapture logs;
  engine::Engine engine;
  MakeManager(engine.scene());

  auto& spawner = AddSpawner<CountingSpawner>(engine.scene(), "spawner", &gem.transform());
  GameObject& first = OnlyChild(spawner.transform());
  EXPECT_EQ(first.Name(), "Gem_0");
  EXPECT_TRUE(first.activeInHierarchy());
  EXPECT_EQ(first.transform().localPosition(), Vec3::Zero());
  EXPECT_EQ(first.transform().localRotation(), Quat::Identity());
  EXPECT_EQ(first.transform().localScale(), Vec3::One());
  EXPECT_EQ(spawner.spawned, 1);

  // This child belongs to no pool. Emptying the spawner therefore has two outcomes: the gem is
  // parked for reuse, while the stray is destroyed.
  Ref<GameObject> stray = &engine.scene().CreateGameObject("stray", &spawner.transform());
  // The old instance has to be parked before a new one is requested. In the opposite order the
  // pool would have no free gem and would create a second one, and the address comparison below
  // would fail.
  spawner.Spawn();
  engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(stray);
  EXPECT_EQ(&OnlyChild(spawner.transform()), &first) << "the parked instance is handed out again";
  EXPECT_EQ(spawner.spawned, 2);
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 0);
}

TEST(PrefabSpawner, InsideAPooledObjectItEmptiesWhenParkedAndRefillsWhenHandedOut) {
  engine::Scene templates(false, "templates");
  GameObject& coin = PooledTemplate(templates, "Coin");
  GameObject& carrier = PooledTemplate(templates, "Carrier");
  GameObject& mount = templates.CreateGameObject("Mount", &carrier.transform());
  // The spawner sits in the carrier's template, so a carrier clone brings its own copy of it,
  // still pointing at the coin template.
  mount.AddComponent<PrefabSpawner>().prefab = &coin.transform();
  testsupport::LogCapture logs;
  engine::Engine engine;
  PoolsManager& manager = MakeManager(engine.scene());

  PooledObject* c = PoolsManager::InstantiatePrefab(*carrier.GetComponent<PooledObject>(), nullptr);
  // This reference is used again after the release and the second hand-out. That works because the
  // carrier is parked rather than destroyed.
  Transform& cloneMount = *c->transform().Find("Mount");
  GameObject& spawnedCoin = OnlyChild(cloneMount);
  EXPECT_EQ(spawnedCoin.Name(), "Coin_0");

  // Parking the carrier makes its spawner release the coin too. The coin moves to the pools'
  // container instead of staying below the parked carrier.
  PoolsManager::ReleasePooledObject(*c);
  EXPECT_EQ(cloneMount.childCount(), 0);
  EXPECT_FALSE(spawnedCoin.GetComponent<PooledObject>()->Used());
  EXPECT_EQ(spawnedCoin.transform().parent(), manager.PoolsContainer().Get());

  // The result is not needed: finding the coin below the old cloneMount shows that the same
  // carrier came back, and a pool count of 1 that no second coin was made.
  PoolsManager::InstantiatePrefab(*carrier.GetComponent<PooledObject>(), nullptr);
  EXPECT_EQ(&OnlyChild(cloneMount), &spawnedCoin);
  EXPECT_EQ(manager.FindPool(coin.GetInstanceID())->totalObjectsCount, 1);
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 0);
}

TEST(PrefabSpawner, RecursiveSpawnRefillsEverySpawnerOfTheTreeWithOneInstance) {
  engine::Scene templates(false, "templates");
  GameObject& leaf = PooledTemplate(templates, "Leaf");
  leaf.AddComponent<ResetCounter>();
  GameObject& outer = PooledTemplate(templates, "Outer");
  GameObject& inner = templates.CreateGameObject("Inner", &outer.transform());
  inner.AddComponent<PrefabSpawner>().prefab = &leaf.transform();
  testsupport::LogCapture logs;
  engine::Engine engine;
  PoolsManager& manager = MakeManager(engine.scene());
  // Activation builds two levels at once: root spawns Outer, and the spawner on Outer's Inner
  // child spawns Leaf.
  auto& root = AddSpawner<PrefabSpawner>(engine.scene(), "root", &outer.transform());
  Transform& innerClone = *OnlyChild(root.transform()).transform().Find("Inner");
  // Strays that only a spawn of their own spawner removes.
  Ref<GameObject> rootStray = &engine.scene().CreateGameObject("stray", &root.transform());
  Ref<GameObject> innerStray = &engine.scene().CreateGameObject("stray", &innerClone);

  // Building the tree has already handed out the leaf, so the counter is cleared to measure the
  // recursive spawn alone.
  resets = 0;
  root.RecursiveSpawn();
  // Once by the refilled outer instance, once more by the recursion into its spawner.
  EXPECT_EQ(resets, 2);
  engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(rootStray);
  EXPECT_FALSE(innerStray);
  EXPECT_EQ(OnlyChild(root.transform()).Name(), "Outer_0");
  EXPECT_EQ(OnlyChild(innerClone).Name(), "Leaf_0");
  // The leaf was handed out twice during the recursion and still has one instance, because it was
  // parked before each new request.
  EXPECT_EQ(manager.FindPool(outer.GetInstanceID())->totalObjectsCount, 1);
  EXPECT_EQ(manager.FindPool(leaf.GetInstanceID())->totalObjectsCount, 1);
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 0);
}

TEST(PrefabSpawner, OutsidePlayModeSpawnsPlainClonesAndReplacesThemAtOnce) {
  engine::Scene templates(false, "templates");
  GameObject& gem = PooledTemplate(templates, "Gem");
  testsupport::LogCapture logs;
  engine::Engine engine;
  PoolsManager& manager = MakeManager(engine.scene());
  // The prefab is null during activation, which still happens in play mode. With a prefab,
  // creation would spawn a pooled gem, and both the pool count of 0 and the spawn count of 2 would
  // be wrong.
  auto& spawner = AddSpawner<CountingSpawner>(engine.scene(), "spawner", nullptr);
  spawner.prefab = &gem.transform();
  engine::Application::SetPlaying(false);

  spawner.Spawn();
  // No frame is run between the two spawns, so an empty reference afterwards can only mean
  // immediate destruction.
  Ref<GameObject> first = &OnlyChild(spawner.transform());
  spawner.Spawn();
  // The play mode flag is global, so it is restored before the checks and does not carry over into
  // other tests.
  engine::Application::SetPlaying(true);
  EXPECT_FALSE(first) << "destroyed at once outside play mode";
  GameObject& second = OnlyChild(spawner.transform());
  EXPECT_EQ(second.Name(), "Gem");
  EXPECT_EQ(second.GetComponent<PooledObject>()->PoolId(), -1);
  EXPECT_EQ(manager.PoolCount(), 0u);
  EXPECT_EQ(spawner.spawned, 2);
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 0);
}
