// Cloning object trees: copied fields, redirected internal refs, kept external refs, and the
// validity of refs after destruction.
#include <gtest/gtest.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/events/EditorEvent.h"
#include "support/Probe.h"

using namespace engine;

namespace {

// Holds references to a transform, an object, a list of its own type and an event's listener,
// since cloning has to redirect each of these forms.
struct Linker : Component {
  int value = 0;
  Ref<Transform> target;
  Ref<GameObject> outside;
  std::vector<Ref<Linker>> peers;
  EditorEvent<> onPing;
  int runtimeOnly = 0;  // not a stored field: a clone starts from the default
  int created = 0;
  template <class V>
  void Fields(V& v) {
    v("value", value);
    v("target", target);
    v("outside", outside);
    v("peers", peers);
    v("onPing", onPing);
  }
  // Raises value so that a test can see which instance a listener reached.
  void Ping() { ++value; }
  void OnCreated() override { ++created; }
};

// Called by more than one test in the same program. Type registrations outlast a test, so the
// method is added only if an earlier call has not already done so.
void RegisterLinker() {
  TypeRegistry::Register<Linker>("Linker");
  if (!TypeOf<Linker>().FindMethod("Ping")) RegisterMethod<Linker>("Ping", &Linker::Ping);
}

}  // namespace

TEST(Cloning, RefsInsideTheTreeAreRedirectedAndOutsideRefsKept) {
  RegisterLinker();
  Engine engine;
  Scene& scene = engine.scene();
  GameObject& outsider = scene.CreateGameObject("outsider");
  GameObject& root = scene.CreateGameObject("root");
  GameObject& child = scene.CreateGameObject("child", &root.transform());
  auto& a = root.AddComponent<Linker>();
  auto& b = child.AddComponent<Linker>();
  a.value = 7;
  a.runtimeOnly = 99;
  a.target = &child.transform();
  a.outside = &outsider;
  // Lists the child's component before its own, so the clone must keep the order and also redirect
  // a reference to itself.
  a.peers = {Ref<Linker>(b), Ref<Linker>(a)};
  a.onPing.persistent.calls.push_back({Ref<Object>(&b), "Ping", {}});
  // Points from child to parent, the opposite way to a.target, so redirecting has to work
  // whichever of the two is copied first.
  b.target = &root.transform();

  GameObject& copy = Instantiate(root);
  auto* ca = copy.GetComponent<Linker>();
  auto* cb = copy.transform().GetChild(0)->gameObject().GetComponent<Linker>();
  ASSERT_NE(ca, nullptr);
  ASSERT_NE(cb, nullptr);
  EXPECT_NE(ca, &a);
  EXPECT_EQ(ca->value, 7);
  // The original holds 99, so a plain memberwise copy would show up here.
  EXPECT_EQ(ca->runtimeOnly, 0);
  EXPECT_EQ(ca->target.Get(), &cb->transform());
  EXPECT_EQ(cb->target.Get(), &copy.transform());
  EXPECT_EQ(ca->outside.Get(), &outsider);
  ASSERT_EQ(ca->peers.size(), 2u);
  EXPECT_EQ(ca->peers[0].Get(), cb);
  EXPECT_EQ(ca->peers[1].Get(), ca);
  // The scene listener now calls the copy, not the original.
  ca->onPing.Invoke();
  // The child's value was 0, so 1 shows that one call reached the copy, while the original's 0
  // shows that none reached it.
  EXPECT_EQ(cb->value, 1);
  EXPECT_EQ(b.value, 0);
  EXPECT_EQ(ca->created, 1);
}

TEST(Cloning, InactiveCloneRunsOnCreatedWhenFirstActivated) {
  RegisterLinker();
  Engine engine;
  // A scene made with false does not run its objects' lifecycle, which the check on created below
  // confirms.
  Scene templates(false, "templates");
  GameObject& tmpl = templates.CreateGameObject("tmpl");
  tmpl.AddComponent<Linker>();
  tmpl.SetActive(false);
  EXPECT_EQ(tmpl.GetComponent<Linker>()->created, 0) << "templates never run the lifecycle";

  GameObject& copy = Instantiate(tmpl);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_EQ(copy.GetComponent<Linker>()->created, 0);
  copy.SetActive(true);
  EXPECT_EQ(copy.GetComponent<Linker>()->created, 1);
  // The copy lands in the engine's scene, not in the template's; otherwise activating it would not
  // have run OnCreated.
  EXPECT_EQ(&copy.scene(), &engine.scene());
}

TEST(Cloning, PlacementIsLocalToTheNewParent) {
  Engine engine;
  Scene& scene = engine.scene();
  GameObject& parent = scene.CreateGameObject("parent");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& tmpl = scene.CreateGameObject("tmpl");
  tmpl.transform().SetLocalPosition({1, 2, 3});
  // Only the parent is given, so the copy keeps the template's local position: (1, 2, 3) under a
  // parent at (10, 0, 0) is (11, 2, 3) in the world.
  GameObject& copy = Instantiate(tmpl, &parent.transform());
  EXPECT_EQ(copy.transform().localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(copy.transform().position(), (Vec3{11, 2, 3}));
  // The position passed in replaces the template's and is also local to the parent: (0, 0, 5)
  // becomes (10, 0, 5).
  GameObject& placed = Instantiate(tmpl, &parent.transform(), {0, 0, 5}, Quat::Identity());
  EXPECT_EQ(placed.transform().position(), (Vec3{10, 0, 5}));
}

TEST(Refs, SetVersusAliveAfterDestroy) {
  Engine engine;
  Ref<GameObject> none;
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.IsSet());

  GameObject& go = engine.scene().CreateGameObject("a");
  Ref<GameObject> ref(go);
  Ref<Transform> tref(go.transform());
  EXPECT_TRUE(ref);
  EXPECT_TRUE(ref.IsSet());
  DestroyImmediate(go);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(tref) << "components die with their object";
  // IsSet tells whether something was assigned, and the bool test whether that object still lives.
  // After destruction they differ, which separates a lost reference from one never filled in.
  EXPECT_TRUE(ref.IsSet());
  EXPECT_TRUE(ref == nullptr);

  // A new object reusing the slot must not revive the stale ref.
  GameObject& other = engine.scene().CreateGameObject("b");
  EXPECT_FALSE(ref);
  EXPECT_NE(ref.Get(), &other);
  // Assigning null is what clears IsSet; destroying the object did not.
  ref = nullptr;
  EXPECT_FALSE(ref.IsSet());
}

TEST(Refs, InstanceIdsAreUniqueAndNeverReused) {
  Engine engine;
  GameObject& a = engine.scene().CreateGameObject("a");
  // Copied before the object is destroyed, because the reference a must not be used afterwards.
  int idA = a.GetInstanceID();
  DestroyImmediate(a);
  GameObject& b = engine.scene().CreateGameObject("b");
  EXPECT_NE(b.GetInstanceID(), idA);
  // Objects and their components draw from the same ids, so the two must differ as well.
  EXPECT_NE(b.GetInstanceID(), b.transform().GetInstanceID());
}
