// Pooling set up from content files: the registered type names and stored fields of the pool
// manager and the prefab spawner, as a designer writes them.
#include <gtest/gtest.h>

#include <string>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/pooling/PoolingScenes.h"
#include "toolkit/pooling/PrefabSpawner.h"

using namespace poolingscenes;
using TAMRIK::PellorToolkit::Pooling::PrefabSpawner;

// Registers the toolkit types twice and then looks each content name up. ASSERT_NE ends the test
// on a missing name, because the next check dereferences the descriptor.
TEST(PoolingContent, ToolkitTypesRegisterUnderTheirContentNamesAndTwiceIsHarmless) {
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  for (const char* name : {"PoolsManager", "PooledObject", "PrefabSpawner"}) {
    const engine::TypeDescriptor* type = engine::TypeRegistry::Find(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_TRUE(type->isComponent) << name;
  }
  // Compares addresses, so the lookup by name has to return the very descriptor that TypeOf yields
  // and not merely an equal one.
  EXPECT_EQ(engine::TypeRegistry::Find("PoolsManager"), &engine::TypeOf<PoolsManager>());
}

TEST(PoolingContent, SceneManagerPreloadsItsTemplatesAndSpawnersFillFromContent) {
  // Both registrations come before the load, since the JSON below refers to component types by
  // their "$type" names.
  engine::RegisterEngineTypes();
  TAMRIK::PellorToolkit::RegisterToolkitTypes();
  testsupport::TempDir dir;
  dir.Write("templates/Bullet.json", R"({"name": "Bullet", "components": [{"$type": "PooledObject"}]})");
  // The turret template has a spawner of its own on its Muzzle child, so handing out one turret
  // also asks the bullet pool for an instance.
  dir.Write("templates/Turret.json", R"({"name": "Turret", "components": [{"$type": "PooledObject"}],
      "children": [{"name": "Muzzle", "components": [{"$type": "PrefabSpawner", "prefab": "templates/Bullet.json"}]}]})");
  dir.Write("scenes/game.json", R"({"objects": [
      {"name": "PoolsManager",
       "components": [{"$type": "PoolsManager", "poolsContainer": "#pools",
                       "preloadPrefabs": [{"prefab": "templates/Bullet.json", "preloadCount": 2},
                                          {"prefab": "templates/Turret.json", "preloadCount": 1}]}],
       "children": [{"name": "Pools", "id": "pools"}]},
      {"name": "Gun", "components": [{"$type": "PrefabSpawner", "prefab": "templates/Turret.json"}]}]})");
  // Capturing starts before the load, so messages logged while the scene's objects are being
  // created are part of the counts at the end.
  testsupport::LogCapture logs;
  engine::AssetDatabase db{dir.Path()};
  engine::Engine engine;
  std::string error;
  ASSERT_TRUE(db.LoadScene("scenes/game.json", engine.scene(), &error)) << error;

  PoolsManager* manager = engine.scene().Find("PoolsManager")->GetComponent<PoolsManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(PoolsManager::Instance().Get(), manager);
  const engine::Transform& pools = engine.scene().Find("PoolsManager/Pools")->transform();
  const engine::Transform& gun = engine.scene().Find("Gun")->transform();
  // The gun's spawner took the preloaded turret. The turret's spawner filled itself when the
  // turret was handed out (Bullet_0) and again at its creation on activation, parking Bullet_0
  // and taking the oldest parked one, Bullet_1.
  ASSERT_EQ(gun.childCount(), 1);
  EXPECT_EQ(gun.GetChild(0)->gameObject().Name(), "Turret_0");
  const engine::Transform* muzzle = gun.GetChild(0)->Find("Muzzle");
  ASSERT_NE(muzzle, nullptr);
  ASSERT_EQ(muzzle->childCount(), 1);
  const std::string bulletInUse = muzzle->GetChild(0)->gameObject().Name();
  // Three objects were preloaded. The turret now sits under the gun and one bullet under the
  // muzzle, which leaves one bullet in the container.
  ASSERT_EQ(pools.childCount(), 1);
  const std::string bulletParked = pools.GetChild(0)->gameObject().Name();
  // Joining both names into one string makes a failure show which bullet ended up where.
  EXPECT_EQ(bulletInUse + "," + bulletParked, "Bullet_1,Bullet_0");
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Warning), 0);
  // Two bullets and one turret make the 3 objects, and two templates make the 2 pools. Instances
  // handed out later do not change this line, which must appear exactly once.
  EXPECT_EQ(logs.Count(engine::LogLevel::Info, "PoolsManager ready: 3 objects preloaded in 2 pools"), 1);
}
