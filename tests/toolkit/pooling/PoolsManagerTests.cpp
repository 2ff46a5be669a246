// Pool manager: preloading, hand-out and reuse order, listeners, plain cloning and destroying
// of what no pool knows, the misuse warnings, the delayed release and clearing on quit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "support/LogCapture.h"
#include "toolkit/pooling/PooledObjectListener.h"
#include "toolkit/pooling/PoolingScenes.h"

using namespace poolingscenes;
using engine::GameObject;
using engine::LogLevel;
using engine::Quat;
using engine::Ref;
using engine::Vec3;
using TAMRIK::PellorToolkit::Pooling::Pool;
using testsupport::LogCapture;

namespace {

// Clones do not copy this pointer (it is no stored field), so it is shared by every copy.
std::vector<std::string>* journal = nullptr;

// Writes the object's name and the callback, such as "Fx_0.Reset", so a single list shows the
// order of calls across several objects. With no journal set, calls are dropped.
struct RecordingListener : engine::Component, TAMRIK::PellorToolkit::PooledObjectListener {
  void OnRelease() override { Record("Release"); }
  void OnReset() override { Record("Reset"); }
  void Record(const char* what) {
    if (journal) journal->push_back(gameObject().Name() + "." + what);
  }
};

/// Points the journal at a test's list for the test's duration.
struct JournalScope {
  // Declare the scope after its list and before the engine: locals are destroyed in reverse, so
  // calls made during engine teardown still find a live list, and the pointer is cleared before
  // the list goes. Scopes do not nest, because the destructor sets null and does not restore an
  // earlier list.
  explicit JournalScope(std::vector<std::string>& calls) { journal = &calls; }
  ~JournalScope() { journal = nullptr; }
};

// Records creation and enabling without the object's name, so its entries can be told apart only
// when a single instance carries it.
struct LifecycleRecorder : engine::Component {
  void OnCreated() override {
    if (journal) journal->push_back("Created");
  }
  void OnEnabled() override {
    if (journal) journal->push_back("Enabled");
  }
};

/// Puts the application in editor-tools mode for one test.
struct NotPlaying {
  // The destructor always switches playing back on, whatever the mode was before. Declared last in
  // a test, it does so before the engine and the scenes are torn down.
  NotPlaying() { engine::Application::SetPlaying(false); }
  ~NotPlaying() { engine::Application::SetPlaying(true); }
};

// Lists the direct children in sibling order, separated by commas; no children gives an empty
// string.
std::string ChildNames(const engine::Transform& t) {
  std::string names;
  for (const engine::Transform* c : t.children()) names += (names.empty() ? "" : ",") + c->gameObject().Name();
  return names;
}

// Dereferences the container unchecked, so the manager must have one set, as MakeManager does.
engine::Transform& Container(PoolsManager& manager) { return *manager.PoolsContainer(); }

}  // namespace

// Preloads three instances and asks for four, which covers both reuse of the parked ones and
// growth of an empty pool.
TEST(PoolsManager, PreloadedInstancesAreNamedInOrderParkedInactiveAndHandedOutOldestFirst) {
  engine::Scene templates(false, "templates");
  GameObject& bullet = PooledTemplate(templates, "Bullet");
  LogCapture logs;
  engine::Engine engine;
  PoolsManager& manager = MakeManager(engine.scene(), {{bullet.GetComponent<PooledObject>(), 3}});

  EXPECT_EQ(ChildNames(Container(manager)), "Bullet_0,Bullet_1,Bullet_2");
  for (const engine::Transform* parked : Container(manager).children()) {
    EXPECT_FALSE(parked->gameObject().activeSelf());
    EXPECT_FALSE(parked->gameObject().GetComponent<PooledObject>()->Used());
  }
  // Pools are looked up by the instance id of the template's game object, not of its PooledObject.
  // The pointer is read again after the hand-outs, so the record has to stay in place while its
  // pool grows.
  const Pool* pool = manager.FindPool(bullet.GetInstanceID());
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->totalObjectsCount, 3);
  EXPECT_EQ(pool->freeObjects.size(), 3u);

  GameObject& holder = engine.scene().CreateGameObject("holder");
  // The holder is moved and turned so that local and world placement differ. Had {1, 2, 3} been
  // applied as a world position, the local position checked below would come out different.
  holder.transform().SetLocalPosition({10, 0, 0});
  holder.transform().SetLocalEulerAngles({0, 90, 0});
  const Quat turn = Quat::Euler(0, 0, 45);
  std::vector<PooledObject*> out;
  // The first three calls empty the pool. The fourth has to create an instance, which takes the
  // next number and becomes Bullet_3.
  for (int i = 0; i < 4; ++i)
    out.push_back(PoolsManager::InstantiatePrefab(*bullet.GetComponent<PooledObject>(), &holder.transform(),
                                                  Vec3{1, 2, 3}, turn, true));

  EXPECT_EQ(out[0]->Name(), "Bullet_0");
  EXPECT_EQ(out[1]->Name(), "Bullet_1");
  EXPECT_EQ(out[2]->Name(), "Bullet_2");
  EXPECT_EQ(out[3]->Name(), "Bullet_3");
  for (PooledObject* p : out) {
    EXPECT_TRUE(p->Used());
    EXPECT_EQ(p->PoolId(), bullet.GetInstanceID());
    EXPECT_TRUE(p->gameObject().activeInHierarchy());
    EXPECT_EQ(p->transform().parent(), &holder.transform());
    // Placement is relative to the parent, not kept in world space.
    EXPECT_EQ(p->transform().localPosition(), (Vec3{1, 2, 3}));
    // Rotations are compared by the angle between them, so that floating-point rounding does not
    // fail the test.
    EXPECT_NEAR(Quat::Angle(p->transform().localRotation(), turn), 0.0f, 1e-3f);
  }
  // Three preloaded and one created on demand make 4. The total covers free and used instances
  // together, here 0 and 4.
  EXPECT_EQ(pool->totalObjectsCount, 4);
  EXPECT_TRUE(pool->freeObjects.empty());
  EXPECT_EQ(pool->usedObjets.size(), 4u);
  EXPECT_EQ(Container(manager).childCount(), 0);
  // The template itself is left as it was.
  EXPECT_TRUE(bullet.activeSelf());
  EXPECT_EQ(bullet.Name(), "Bullet");
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 0);
}

TEST(PoolsManager, ReleasedInstanceIsParkedAndReusedAndItsListenersSeeReleaseThenReset) {
  std::vector<std::string> calls;
  JournalScope scope(calls);
  engine::Scene templates(false, "templates");
  GameObject& fx = PooledTemplate(templates, "Fx");
  fx.AddComponent<RecordingListener>();
  GameObject& hidden = templates.CreateGameObject("Hidden", &fx.transform());
  hidden.AddComponent<RecordingListener>();
  // The child is inactive in the template, so its entries in the journal prove that listeners on
  // inactive children are called too.
  hidden.SetActive(false);
  LogCapture logs;
  engine::Engine engine;
  PoolsManager& manager = MakeManager(engine.scene());
  GameObject& holder = engine.scene().CreateGameObject("holder");

  PooledObject* first = PoolsManager::InstantiatePrefab(*fx.GetComponent<PooledObject>(), &holder.transform());
  // A newly created instance gets a Reset on its first hand-out and no Release before it. The root
  // is called ahead of its child, and only the root's name gets a number.
  EXPECT_EQ(calls, (std::vector<std::string>{"Fx_0.Reset", "Hidden.Reset"}));
  calls.clear();

  // Releases through the game object, which must lead to the same pool as releasing the
  // PooledObject itself.
  PoolsManager::ReleaseObject(first->gameObject());
  EXPECT_FALSE(first->Used());
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(first->transform().parent(), &Container(manager));
  EXPECT_EQ(calls, (std::vector<std::string>{"Fx_0.Release", "Hidden.Release"}));
  calls.clear();

  // Asks for the instance without activating it. The listeners must still see a Reset, so that
  // call cannot depend on the object becoming active.
  PooledObject* second = PoolsManager::InstantiatePrefab(*fx.GetComponent<PooledObject>(), &holder.transform(),
                                                         Vec3::Zero(), Quat::Identity(), false);
  EXPECT_EQ(second, first);
  EXPECT_FALSE(second->gameObject().activeSelf());
  EXPECT_EQ(second->transform().parent(), &holder.transform());
  EXPECT_EQ(calls, (std::vector<std::string>{"Fx_0.Reset", "Hidden.Reset"}));
  // The second hand-out reused the parked instance, so the number of created objects stays at 1.
  EXPECT_EQ(manager.FindPool(fx.GetInstanceID())->totalObjectsCount, 1);
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 0);
}

TEST(PoolsManager, NewInactiveInstanceRunsItsCreationOnlyWhenActivated) {
  std::vector<std::string> calls;
  JournalScope scope(calls);
  engine::Scene templates(false, "templates");
  GameObject& fx = PooledTemplate(templates, "Fx");
  fx.AddComponent<LifecycleRecorder>();
  LogCapture logs;
  engine::Engine engine;
  MakeManager(engine.scene());

  // With a null parent the instance has nothing above it, so the local position given here is also
  // the world position checked at the end.
  PooledObject* p = PoolsManager::InstantiatePrefab(*fx.GetComponent<PooledObject>(), nullptr, Vec3{0, 5, 0},
                                                    Quat::Identity(), false);
  EXPECT_FALSE(p->gameObject().activeSelf());
  // Neither callback may run yet: creation waits for the first activation, even though the
  // instance already exists and has been handed out.
  EXPECT_TRUE(calls.empty());
  // The clone is inactive while its template is active, so producing the one must not leave the
  // other switched off.
  EXPECT_TRUE(fx.activeSelf());
  p->gameObject().SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"Created", "Enabled"}));
  EXPECT_EQ(p->transform().position(), (Vec3{0, 5, 0}));
}

TEST(PoolsManager, WhatNoPoolKnowsIsClonedEveryTimeAndDestroyedOnRelease) {
  engine::Scene templates(false, "templates");
  GameObject& plain = templates.CreateGameObject("Plain");
  plain.AddComponent<Linked>();
  GameObject& pooled = PooledTemplate(templates, "Pooled");
  LogCapture logs;
  engine::Engine engine;

  struct Case {
    const char* what;
    bool withManager;
    GameObject* prefab;
    int warnings;
  };
  // The plain template never needs a manager, so it gives no warnings. The pooled one warns on
  // each of its two instantiations, hence 2.
  const Case cases[] = {
      {"template without PooledObject", true, &plain, 0},
      {"pooled template without a manager", false, &pooled, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases share one capture, so the entries are cleared to make the warning count cover the
    // current case alone.
    logs.entries.clear();
    GameObject* managerObject = nullptr;
    if (c.withManager) managerObject = &MakeManager(engine.scene()).gameObject();
    const engine::Transform& prefabTransform = c.prefab->transform();
    engine::Transform* a = PoolsManager::InstantiatePrefab(prefabTransform, nullptr);
    engine::Transform* b = PoolsManager::InstantiatePrefab(prefabTransform, nullptr);
    ASSERT_NE(a, b);
    // Clones made outside a pool keep the template's name, without the number that pooled
    // instances get.
    EXPECT_EQ(a->Name(), c.prefab->Name());
    EXPECT_TRUE(a->gameObject().activeInHierarchy());
    // Only clones of the pooled template carry a marker. A pool id of -1 means that no pool owns
    // the object.
    if (auto* marker = a->gameObject().GetComponent<PooledObject>()) {
      EXPECT_EQ(marker->PoolId(), -1);
    }
    // These are refs because they are read after the objects have been destroyed, when raw
    // pointers would dangle. A ref to a destroyed object tests false.
    Ref<GameObject> first = &a->gameObject();
    Ref<GameObject> second = &b->gameObject();
    PoolsManager::ReleaseObject(*first);
    PoolsManager::ReleaseObject(*second);
    EXPECT_TRUE(first) << "destroyed at the end of the frame, not at once";
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(logs.Count(LogLevel::Warning,
                         "Trying to instantiate a pooled object whereas ther is no PoolsManager in the scene"),
              c.warnings);
    // Even with a manager present, a template without PooledObject must not create a pool.
    if (c.withManager) {
      EXPECT_EQ(PoolsManager::Instance()->PoolCount(), 0u);
    }
    // Removes the manager at once and not at the end of the frame, because the next case must
    // start without one.
    if (managerObject) engine::DestroyImmediate(*managerObject);
  }
}

TEST(PoolsManager, OutsidePlayModePooledTemplatesAreClonedAndReleasesDestroyAtOnce) {
  engine::Scene templates(false, "templates");
  GameObject& pooled = PooledTemplate(templates, "Pooled");
  LogCapture logs;
  engine::Engine engine;
  PoolsManager& manager = MakeManager(engine.scene());
  // Playing is switched off only after the manager has been set up. A manager therefore exists,
  // and the plain clone below is due to the mode alone.
  NotPlaying editor;

  PooledObject* p = PoolsManager::InstantiatePrefab(*pooled.GetComponent<PooledObject>(), nullptr);
  EXPECT_EQ(p->PoolId(), -1);
  EXPECT_EQ(manager.PoolCount(), 0u);
  Ref<PooledObject> ref = p;
  PoolsManager::ReleasePooledObject(*p);
  // No frame is stepped before this check. Outside play mode a release destroys the object at
  // once, whereas in play mode it lasts until the end of the frame.
  EXPECT_FALSE(ref);
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 0);
}

TEST(PoolsManager, ReleasingTwiceWarnsAndChangesNothing) {
  engine::Scene templates(false, "templates");
  GameObject& bullet = PooledTemplate(templates, "Bullet");
  LogCapture logs;
  engine::Engine engine;
  PoolsManager& manager = MakeManager(engine.scene());
  PooledObject* p = PoolsManager::InstantiatePrefab(*bullet.GetComponent<PooledObject>(), nullptr);

  PoolsManager::ReleasePooledObject(*p);
  PoolsManager::ReleasePooledObject(*p);
  // The first release parks the object and marks it unused. The second finds it unused, so it must
  // warn and leave the free list at one entry.
  EXPECT_EQ(logs.Count(LogLevel::Warning, "Releasing a non used object"), 1);
  EXPECT_EQ(manager.FindPool(bullet.GetInstanceID())->freeObjects.size(), 1u);
  // Handed out once more, then the pool has to grow: no duplicate entry was parked.
  PooledObject* again = PoolsManager::InstantiatePrefab(*bullet.GetComponent<PooledObject>(), nullptr);
  // The call before this one took the only parked instance. A second entry for it would make this
  // call return the same object to two users; instead a new one is created, Bullet_1.
  PooledObject* grown = PoolsManager::InstantiatePrefab(*bullet.GetComponent<PooledObject>(), nullptr);
  EXPECT_EQ(again, p);
  EXPECT_EQ(grown->Name(), "Bullet_1");
}

TEST(PoolsManager, ObjectOfAnUnknownPoolWarnsAndStaysWhereItIs) {
  engine::Scene templates(false, "templates");
  LogCapture logs;
  engine::Engine engine;
  MakeManager(engine.scene());
  GameObject& holder = engine.scene().CreateGameObject("holder");
  GameObject& stray = engine.scene().CreateGameObject("stray", &holder.transform());
  PooledObject& marker = stray.AddComponent<PooledObject>();
  // Uses the object's own instance id as pool id. No template has that id, so the release meets a
  // used object whose pool cannot be found.
  marker.AddToPool(stray.GetInstanceID());

  PoolsManager::ReleaseObject(stray);
  EXPECT_EQ(logs.Count(LogLevel::Warning, "Releasing used object but no pool found"), 1);
  // A release that fails this way must leave everything as it was: still active, under the same
  // parent and still marked as used.
  EXPECT_TRUE(stray.activeSelf());
  EXPECT_EQ(stray.transform().parent(), &holder.transform());
  EXPECT_TRUE(marker.Used());
}

TEST(PoolsManager, ReleaseAllPooledChildrenReleasesHandedOutOnesAndDestroysPoollessOnes) {
  engine::Scene templates(false, "templates");
  GameObject& bullet = PooledTemplate(templates, "Bullet");
  GameObject& coin = PooledTemplate(templates, "Coin");
  LogCapture logs;
  engine::Engine engine;
  // Of the two preloaded bullets one is handed out into the container itself, so the walk over the
  // children meets used and parked instances side by side.
  PoolsManager& manager = MakeManager(engine.scene(), {{bullet.GetComponent<PooledObject>(), 2}});
  engine::Transform& container = Container(manager);
  // Handed-out objects, one nested in another and one inactive, next to the parked ones.
  PooledObject* b = PoolsManager::InstantiatePrefab(*bullet.GetComponent<PooledObject>(), &container);
  // The coin hangs below the bullet, which is released as well. It has to end up directly in the
  // container and not stay attached to the parked bullet.
  PooledObject* c = PoolsManager::InstantiatePrefab(*coin.GetComponent<PooledObject>(), &b->transform());
  PooledObject* idle = PoolsManager::InstantiatePrefab(*coin.GetComponent<PooledObject>(), &container, Vec3::Zero(),
                                                       Quat::Identity(), false);
  GameObject& placed = engine.scene().CreateGameObject("placed", &container);
  // This marker was never given to a pool, so its object has nowhere to be parked and is destroyed
  // instead, which takes effect with the step below.
  placed.AddComponent<PooledObject>();
  Ref<GameObject> placedRef = &placed;

  PoolsManager::ReleaseAllPooledChildren(container);
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 0) << "parked objects must not be released again";
  for (PooledObject* p : {b, c, idle}) {
    EXPECT_FALSE(p->Used()) << p->Name();
    EXPECT_EQ(p->transform().parent(), &container) << p->Name();
  }
  // One bullet was still parked and b joins it, which makes 2. The coin pool began empty and gets
  // c and idle, also 2.
  EXPECT_EQ(manager.FindPool(bullet.GetInstanceID())->freeObjects.size(), 2u);
  EXPECT_EQ(manager.FindPool(coin.GetInstanceID())->freeObjects.size(), 2u);
  engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(placedRef);
}

TEST(PoolsManager, DestroyingAPooledObjectDirectlyWarnsAndThePoolNeverHandsItOut) {
  engine::Scene templates(false, "templates");
  GameObject& bullet = PooledTemplate(templates, "Bullet");
  LogCapture logs;
  engine::Engine engine;
  PoolsManager& manager = MakeManager(engine.scene());
  PooledObject* p = PoolsManager::InstantiatePrefab(*bullet.GetComponent<PooledObject>(), nullptr);
  // Releases the object first, so it is sitting in the pool's free list when it is destroyed
  // directly.
  PoolsManager::ReleasePooledObject(*p);

  engine::DestroyImmediate(p->gameObject());
  EXPECT_EQ(logs.Count(LogLevel::Warning,
                       "Pooled object Bullet_0destroyed whereas not ready. You should not destroy a pooled , but "
                       "use the PoolsManager"),
            1);
  PooledObject* next = PoolsManager::InstantiatePrefab(*bullet.GetComponent<PooledObject>(), nullptr);
  ASSERT_NE(next, nullptr);
  // The only parked instance is gone, so a new one is created. Its number carries on from Bullet_0
  // and the old name is not used again.
  EXPECT_EQ(next->Name(), "Bullet_1");
  EXPECT_TRUE(next->gameObject().activeInHierarchy());
  // The destroyed instance must not linger as a dead entry in the free list either.
  EXPECT_EQ(manager.FindPool(bullet.GetInstanceID())->freeObjects.size(), 0u);
}

TEST(PoolsManager, QuittingDestroysEveryInstanceQuietlyAndKeepsThePoolRecords) {
  engine::Scene templates(false, "templates");
  GameObject& bullet = PooledTemplate(templates, "Bullet");
  LogCapture logs;
  engine::Engine engine;
  PoolsManager& manager = MakeManager(engine.scene(), {{bullet.GetComponent<PooledObject>(), 2}});
  GameObject& holder = engine.scene().CreateGameObject("holder");
  Ref<PooledObject> out = PoolsManager::InstantiatePrefab(*bullet.GetComponent<PooledObject>(), &holder.transform());
  // Bullet_0 has just been handed out, so the container's first child is now Bullet_1. The test
  // thus follows one instance in use and one parked.
  Ref<PooledObject> parked = Container(manager).GetChild(0)->gameObject().GetComponent<PooledObject>();
  const int id = bullet.GetInstanceID();
  // Starting at -1 makes the checks for zero fail if the spy's callback never runs or finds no
  // pool.
  int freeAfterQuit = -1, totalAfterQuit = -1;
  bool recordKept = false;
  // Read while the manager still exists: quitting runs OnQuitting, then tears the scene down.
  struct Spy : engine::Component {
    std::function<void()> onQuit;
    void OnQuitting() override { onQuit(); }
  };
  // The counts read here are zero only if the manager has already cleared its pools when this
  // callback runs. The spy is created after the manager.
  engine.scene().CreateGameObject("spy").AddComponent<Spy>().onQuit = [&] {
    const Pool* pool = manager.FindPool(id);
    recordKept = pool != nullptr;
    if (pool) {
      // Adds both lists, so an instance left behind in either of them shows up as a value other
      // than zero.
      freeAfterQuit = static_cast<int>(pool->freeObjects.size() + pool->usedObjets.size());
      totalAfterQuit = pool->totalObjectsCount;
    }
  };

  engine.Shutdown();
  EXPECT_TRUE(recordKept);
  EXPECT_EQ(freeAfterQuit, 0);
  EXPECT_EQ(totalAfterQuit, 0);
  EXPECT_FALSE(out);
  EXPECT_FALSE(parked);
  // Looks for the start of the warning given when a pooled object is destroyed directly. Clearing
  // the pools must detach the instances first, so that it stays silent.
  EXPECT_FALSE(logs.Contains("Pooled object")) << "instances leave their pool before they are destroyed";
}

TEST(PoolsManager, DestroyingTheManagerDestroysHandedOutInstancesToo) {
  engine::Scene templates(false, "templates");
  GameObject& bullet = PooledTemplate(templates, "Bullet");
  LogCapture logs;
  engine::Engine engine;
  PoolsManager& manager = MakeManager(engine.scene());
  GameObject& holder = engine.scene().CreateGameObject("holder");
  // The instance lives under the holder and not under the manager, so destroying the manager's
  // hierarchy would not remove it. The manager has to destroy it itself.
  Ref<PooledObject> out = PoolsManager::InstantiatePrefab(*bullet.GetComponent<PooledObject>(), &holder.transform());

  engine::Destroy(manager.gameObject());
  // Destroy takes effect only at the end of the frame, so one step is needed before the checks.
  engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(out);
  EXPECT_FALSE(logs.Contains("Pooled object"));
  // With the manager gone, the template is cloned plainly again.
  PooledObject* later = PoolsManager::InstantiatePrefab(*bullet.GetComponent<PooledObject>(), nullptr);
  EXPECT_EQ(later->PoolId(), -1);
}

TEST(PoolsManager, SaveCurrentToPreloadingRecordsEachTemplatesCreatedCount) {
  engine::Scene templates(false, "templates");
  GameObject& bullet = PooledTemplate(templates, "Bullet");
  GameObject& coin = PooledTemplate(templates, "Coin");
  LogCapture logs;
  engine::Engine engine;
  PoolsManager& manager = MakeManager(engine.scene(), {{coin.GetComponent<PooledObject>(), 1}});
  PoolsManager::InstantiatePrefab(*bullet.GetComponent<PooledObject>(), nullptr);
  PooledObject* b = PoolsManager::InstantiatePrefab(*bullet.GetComponent<PooledObject>(), nullptr);
  PoolsManager::ReleasePooledObject(*b);
  // The third request takes the released b, so the bullet pool has created 2 objects although it
  // served three requests.
  PoolsManager::InstantiatePrefab(*bullet.GetComponent<PooledObject>(), nullptr);  // reuses b

  manager.SaveCurrentToPreloading();
  const auto& saved = manager.PreloadPrefabs();
  // The coin was already in the preload list. Saving must give one entry per template, so the
  // result is two entries and no second one for the coin.
  ASSERT_EQ(saved.size(), 2u);
  int bulletCount = -1, coinCount = -1;
  // Finds the entries by template, so the test does not depend on the order in which pools are
  // saved. The -1 defaults expose a missing entry.
  for (const PreloadPrefab& entry : saved) {
    if (entry.prefab.Get() == bullet.GetComponent<PooledObject>()) bulletCount = entry.preloadCount;
    if (entry.prefab.Get() == coin.GetComponent<PooledObject>()) coinCount = entry.preloadCount;
  }
  EXPECT_EQ(bulletCount, 2);
  // The coin was preloaded but never handed out. Its count still is 1, because created objects are
  // saved and not those in use.
  EXPECT_EQ(coinCount, 1);
}

TEST(PoolsManager, DelayReleaseWaitsScaledTimeThenReleasesAndEndsAFrameLater) {
  engine::Scene templates(false, "templates");
  GameObject& fx = PooledTemplate(templates, "Fx");
  LogCapture logs;
  engine::Engine engine;
  MakeManager(engine.scene());
  GameObject& owner = engine.scene().CreateGameObject("owner");
  // A routine needs a component to run on. The Linked component serves only as that host and has
  // nothing to do with the released object.
  auto& host = owner.AddComponent<Linked>();
  PooledObject* p = PoolsManager::InstantiatePrefab(*fx.GetComponent<PooledObject>(), nullptr);
  // The time scale is global state and outlives this test's engine, so it is set back to 1 before
  // the test ends.
  engine::Time::SetTimeScale(0.5f);

  engine::RoutineHandle routine = host.StartRoutine(PoolsManager::DelayReleaseObject(p->gameObject(), 0.25f));
  // 0.25 s of scaled time at half speed is 30 frames of 1/60 s (31 with rounding).
  int frames = 0;
  // Each step advances scaled time by 1/120 s, and 0.25 s divided by that is 30. The limit of 60
  // frames ends the loop if the release never happens.
  while (p->Used() && frames < 60) {
    engine.Step(1.0f / 60.0f);
    ++frames;
  }
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 31);
  // The release does not end the routine in the same frame: it is still running here and finishes
  // during the next step.
  EXPECT_TRUE(engine.routines().IsRunning(routine));
  engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(engine.routines().IsRunning(routine));
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 0);
}

TEST(PoolsManager, DelayReleaseOfAnObjectDestroyedMeanwhileDoesNothing) {
  LogCapture logs;
  engine::Engine engine;
  GameObject& owner = engine.scene().CreateGameObject("owner");
  auto& host = owner.AddComponent<Linked>();
  GameObject& doomed = engine.scene().CreateGameObject("doomed");
  engine::RoutineHandle routine = host.StartRoutine(PoolsManager::DelayReleaseObject(doomed, 0.1f));
  // Destroys the object while the routine is still waiting, so the routine wakes up to a target
  // that no longer exists.
  engine::DestroyImmediate(doomed);
  // At normal speed 0.1 s takes about 6 frames of 1/60 s, so ten steps carry the routine past its
  // delay and to its end.
  for (int frame = 0; frame < 10; ++frame) engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(engine.routines().IsRunning(routine));
  EXPECT_EQ(logs.CountLevel(LogLevel::Error), 0);
}

TEST(PoolsManager, ASecondManagerWarnsWithItsFullTypeNameAndTheFirstKeepsServing) {
  engine::Scene templates(false, "templates");
  GameObject& bullet = PooledTemplate(templates, "Bullet");
  LogCapture logs;
  engine::Engine engine;
  PoolsManager& first = MakeManager(engine.scene());
  // Only the second manager gets a preload entry, so its pool count can show whether its creation
  // work ran.
  PoolsManager& second = MakeManager(engine.scene(), {{bullet.GetComponent<PooledObject>(), 1}});

  EXPECT_EQ(logs.Count(LogLevel::Warning,
                       "There is more than one instance of type TAMRIK::PellorToolkit::Pooling::PoolsManager"),
            1);
  EXPECT_EQ(PoolsManager::Instance().Get(), &first);
  // The duplicate still ran its own creation work.
  EXPECT_EQ(second.PoolCount(), 1u);
  PoolsManager::InstantiatePrefab(*bullet.GetComponent<PooledObject>(), nullptr);
  // The first manager had no pool for the bullet, so serving the request creates one with a single
  // instance. The one parked by the second manager is not used.
  EXPECT_EQ(first.FindPool(bullet.GetInstanceID())->totalObjectsCount, 1);
}
