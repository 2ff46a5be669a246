// Lifecycle order, nesting rules, activation and destruction of scene objects.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "support/Probe.h"

using engine::Engine;
using engine::GameObject;
using testsupport::AddProbe;
using testsupport::CallLog;
using testsupport::Probe;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Drops each entry that contains the fragment anywhere, object names included, and keeps the order
// of the rest. Tests filter out "Physics" where the number of steps per frame is beside the point.
CallLog Without(const CallLog& log, const std::string& fragment) {
  CallLog out;
  for (const auto& l : log)
    if (l.find(fragment) == std::string::npos) out.push_back(l);
  return out;
}
}  // namespace

TEST(Lifecycle, CallsArriveInTheDocumentedOrder) {
  CallLog log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject& go = engine.scene().CreateGameObject("a");
  AddProbe(go, log, "a");
  // Adding a component to an active object runs both calls at once, before any frame.
  EXPECT_EQ(log, (CallLog{"a.Created", "a.Enabled"}));

  // Frames of 1/60 s: the first physics step comes in the second frame (t = 0.033).
  engine.Step(kFrame);
  engine.Step(kFrame);
  // FirstFrame comes once, ahead of the first Frame. In the second frame the physics step runs
  // before Frame.
  EXPECT_EQ(log, (CallLog{"a.Created", "a.Enabled", "a.FirstFrame", "a.Frame", "a.LateFrame", "a.PhysicsStep",
                          "a.Frame", "a.LateFrame"}));

  log.clear();
  engine::DestroyImmediate(go);
  EXPECT_EQ(log, (CallLog{"a.Disabled", "a.Destroyed"}));
}

TEST(Lifecycle, ComponentAddedDuringOnCreatedIsCreatedAtOnce) {
  CallLog log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject& go = engine.scene().CreateGameObject("a");
  // Made inactive so that adding the probe does not create it yet, which leaves time to set the
  // hook that runs in its Created call.
  go.SetActive(false);
  Probe& first = AddProbe(go, log, "first");
  first.onCreated = [&](Probe& self) { AddProbe(self.gameObject(), log, "second"); };
  go.SetActive(true);
  // The second component is both created and enabled inside the first one's Created call, so the
  // first is enabled last.
  EXPECT_EQ(log, (CallLog{"first.Created", "second.Created", "second.Enabled", "first.Enabled"}));
}

TEST(Lifecycle, ComponentEnabledDuringAFrameStartsInTheNextFrame) {
  CallLog log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject& spawner = engine.scene().CreateGameObject("spawner");
  Probe& p = AddProbe(spawner, log, "spawner");
  engine.Step(kFrame);
  p.onFrame = [&](Probe& self) {
    // Cleared so that the next frame does not spawn a second object.
    self.onFrame = nullptr;
    AddProbe(engine.scene().CreateGameObject("late"), log, "late");
  };
  log.clear();
  engine.Step(kFrame);
  // Created and Enabled arrive at once, in the middle of the spawner's Frame, but the new
  // component gets neither Frame nor LateFrame in this frame.
  EXPECT_EQ(Without(log, "Physics"), (CallLog{"spawner.Frame", "late.Created", "late.Enabled", "spawner.LateFrame"}));
  log.clear();
  engine.Step(kFrame);
  // FirstFrame calls come before the Frame pass, so the newcomer's runs ahead of the spawner's
  // Frame even though the spawner was enabled earlier.
  EXPECT_EQ(Without(log, "Physics"),
            (CallLog{"late.FirstFrame", "spawner.Frame", "late.Frame", "spawner.LateFrame", "late.LateFrame"}));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  CallLog log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject& killer = engine.scene().CreateGameObject("killer");
  GameObject& victim = engine.scene().CreateGameObject("victim");
  Probe& k = AddProbe(killer, log, "killer");
  Probe& v = AddProbe(victim, log, "victim");
  // Gets both FirstFrame calls out of the way, so the log of the next frame holds nothing but the
  // regular calls.
  engine.Step(kFrame);
  engine::Ref<Probe> victimRef(v);
  k.onFrame = [&](Probe& self) {
    self.onFrame = nullptr;
    engine::Destroy(victim);
    EXPECT_TRUE(victimRef) << "still alive until the end of the frame";
  };
  log.clear();
  engine.Step(kFrame);
  // The victim still gets its calls for the frame in which it was destroyed.
  EXPECT_EQ(Without(log, "Physics"), (CallLog{"killer.Frame", "victim.Frame", "killer.LateFrame", "victim.LateFrame",
                                              "victim.Disabled", "victim.Destroyed"}));
  EXPECT_FALSE(victimRef);
  // A reference whose target is gone still counts as set, which tells it apart from one that was
  // never assigned, while Get gives null.
  EXPECT_TRUE(victimRef.IsSet());
  EXPECT_EQ(victimRef.Get(), nullptr);
}

TEST(Lifecycle, DestroyingAnObjectDuringAPassSkipsItsRemainingCalls) {
  CallLog log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject& killer = engine.scene().CreateGameObject("killer");
  GameObject& victim = engine.scene().CreateGameObject("victim");
  Probe& k = AddProbe(killer, log, "killer");
  AddProbe(victim, log, "victim");
  engine.Step(kFrame);
  k.onFrame = [&](Probe& self) {
    self.onFrame = nullptr;
    // The killer was enabled first and so runs first in the pass. The victim is gone before its
    // turn and must be skipped in the rest of this pass and in the late one.
    engine::DestroyImmediate(victim);
  };
  log.clear();
  engine.Step(kFrame);
  EXPECT_EQ(Without(log, "Physics"),
            (CallLog{"killer.Frame", "victim.Disabled", "victim.Destroyed", "killer.LateFrame"}));
}

TEST(Lifecycle, ActivatingAParentCreatesItsActiveChildrenParentsFirst) {
  CallLog log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject& parent = engine.scene().CreateGameObject("parent");
  parent.SetActive(false);
  GameObject& child = engine.scene().CreateGameObject("child", &parent.transform());
  GameObject& hidden = engine.scene().CreateGameObject("hidden", &parent.transform());
  hidden.SetActive(false);
  AddProbe(parent, log, "parent");
  AddProbe(child, log, "child");
  AddProbe(hidden, log, "hidden");
  // Objects that are inactive, or sit under an inactive parent, collect components without any
  // call being made.
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child.activeInHierarchy());

  parent.SetActive(true);
  // The parent gets both of its calls before the child gets its first. The hidden child is
  // inactive itself and stays uncreated.
  EXPECT_EQ(log, (CallLog{"parent.Created", "parent.Enabled", "child.Created", "child.Enabled"}));
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_FALSE(hidden.activeInHierarchy());

  log.clear();
  parent.SetActive(false);
  EXPECT_EQ(log, (CallLog{"parent.Disabled", "child.Disabled"}));
  log.clear();
  parent.SetActive(true);
  EXPECT_EQ(log, (CallLog{"parent.Enabled", "child.Enabled"})) << "OnCreated runs only once";
}

TEST(Lifecycle, DisabledComponentIsCreatedButGetsNoFrames) {
  CallLog log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject& go = engine.scene().CreateGameObject("a");
  go.SetActive(false);
  Probe& p = AddProbe(go, log, "a");
  // Disabled while the object is still inactive, so the component is already off when activation
  // creates it.
  p.SetEnabled(false);
  go.SetActive(true);
  engine.Step(kFrame);
  EXPECT_EQ(log, (CallLog{"a.Created"}));
  p.SetEnabled(true);
  engine.Step(kFrame);
  // FirstFrame follows the first enabling, not the creation: a whole frame passed in between
  // without it.
  EXPECT_EQ(Without(log, "Physics"), (CallLog{"a.Created", "a.Enabled", "a.FirstFrame", "a.Frame", "a.LateFrame"}));
}

TEST(Lifecycle, ObjectNeverActivatedIsDestroyedWithoutCalls) {
  CallLog log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject& go = engine.scene().CreateGameObject("a");
  go.SetActive(false);
  AddProbe(go, log, "a");
  engine::DestroyImmediate(go);
  // Destroyed is paired with Created; a component that never had the one does not get the other.
  EXPECT_TRUE(log.empty());
}

TEST(Lifecycle, DestroyFromOnDestroyedOfAnAncestorIsSafe) {
  CallLog log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject& root = engine.scene().CreateGameObject("root");
  GameObject& child = engine.scene().CreateGameObject("child", &root.transform());
  GameObject& other = engine.scene().CreateGameObject("other");
  Probe& c = AddProbe(child, log, "child");
  AddProbe(other, log, "other");
  // The hook runs in the middle of the root's destruction, so the first request meets an object
  // already on its way out and the second has to wait in line.
  c.onDestroyed = [&](Probe&) {
    engine::DestroyImmediate(root);   // already being destroyed: ignored
    engine::DestroyImmediate(other);  // runs once the current destruction is complete
  };
  log.clear();
  engine::DestroyImmediate(root);
  // The entries for "other" come after the child's are complete, which shows that the second
  // request was put off and not nested.
  EXPECT_EQ(log, (CallLog{"child.Disabled", "child.Destroyed", "other.Disabled", "other.Destroyed"}));
  EXPECT_EQ(engine.scene().ObjectCount(), 0u);
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
  CallLog log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject& shelf = engine.scene().CreateGameObject("shelf");
  shelf.SetActive(false);
  GameObject& item = engine.scene().CreateGameObject("item");
  AddProbe(item, log, "item");
  log.clear();
  item.transform().SetParent(&shelf.transform(), false);
  // The item keeps its own active flag; it is disabled because of the inactive shelf above it.
  EXPECT_EQ(log, (CallLog{"item.Disabled"}));
  item.transform().SetParent(nullptr, false);
  // Back at the top level the item is enabled again, without a second Created call.
  EXPECT_EQ(log, (CallLog{"item.Disabled", "item.Enabled"}));
}

TEST(Lifecycle, QuitAndFocusReachLiveComponents) {
  struct Listener : engine::Component {
    std::vector<std::string>* out = nullptr;
    void OnFocusChanged(bool focused) override { out->push_back(focused ? "focus" : "blur"); }
    void OnQuitting() override { out->push_back("quit"); }
  };
  // Declared before the engine, because the listener keeps a pointer to it and OnQuitting still
  // writes through it.
  std::vector<std::string> out;
  Engine engine;
  engine.scene().CreateGameObject("a").AddComponent<Listener>().out = &out;
  engine.SetFocus(false);
  engine.SetFocus(true);
  // Shutdown sends OnQuitting while the component is alive and then empties the scene, as the
  // object count below shows.
  engine.Shutdown();
  EXPECT_EQ(out, (std::vector<std::string>{"blur", "focus", "quit"}));
  EXPECT_EQ(engine.scene().ObjectCount(), 0u);
}

TEST(Lifecycle, AComponentEnabledDuringAPhysicsStepIsSteppedFromTheNextStepLikeAReEnabledOne) {
  CallLog log;  // outlives the engine, whose teardown still logs
  Engine engine;
  Probe& spawner = AddProbe(engine.scene().CreateGameObject("spawner"), log, "spawner");
  GameObject& pooled = engine.scene().CreateGameObject("pooled");
  AddProbe(pooled, log, "pooled");
  engine.Step(kFrame);
  // By now the pooled probe has had its Created and FirstFrame calls, so it comes back with just
  // Enabled, while the fresh one goes through all of them.
  pooled.SetActive(false);
  bool spawned = false;
  spawner.onPhysicsStep = [&](Probe&) {
    // The hook is called in each of the three steps; the flag limits the spawning to the first.
    if (spawned) return;
    spawned = true;
    AddProbe(engine.scene().CreateGameObject("fresh"), log, "fresh");
    pooled.SetActive(true);
  };
  log.clear();
  // Three physics steps in one frame: both join in the first and are stepped in the other two,
  // the fresh one after its first frame.
  engine.Step(0.06f);
  // The ".Frame" filter leaves "fresh.FirstFrame" in, because there the dot is followed by
  // "First". In the later steps fresh comes before pooled, the order in which they were enabled.
  EXPECT_EQ(Without(Without(Without(log, "spawner"), "LateFrame"), ".Frame"),
            (CallLog{"fresh.Created", "fresh.Enabled", "pooled.Enabled", "fresh.FirstFrame", "fresh.PhysicsStep",
                     "pooled.PhysicsStep", "fresh.PhysicsStep", "pooled.PhysicsStep"}));
}

namespace {
// Components that have only some of the per-frame calls, between ones that have none: each
// pass walks only the components that have its call.
struct LateOnly : engine::Component {
  CallLog* log = nullptr;
  std::string name;
  void OnLateFrame() override { log->push_back(name + ".LateFrame"); }
};
struct StepAndFrame : engine::Component {
  CallLog* log = nullptr;
  std::string name;
  void OnPhysicsStep() override { log->push_back(name + ".PhysicsStep"); }
  void OnFrame() override { log->push_back(name + ".Frame"); }
};
struct NoCalls : engine::Component {};
}  // namespace

TEST(Lifecycle, EachPassReachesTheComponentsThatHaveItsCallInEnableOrder) {
  CallLog log;
  Engine engine;
  GameObject& go = engine.scene().CreateGameObject("a");
  auto& late = go.AddComponent<LateOnly>();
  // The log must be set before the first Step, as the calls write through this pointer without a
  // check.
  late.log = &log, late.name = "late";
  go.AddComponent<NoCalls>();
  auto& both = go.AddComponent<StepAndFrame>();
  both.log = &log, both.name = "both";
  AddProbe(go, log, "probe");
  for (int i = 0; i < 3; ++i) go.AddComponent<NoCalls>();
  // Two frames to settle: they use up the FirstFrame call and the opening frame that has no
  // physics step. The next frames end at 0.05 and 0.067 s, past the steps at 0.04 and 0.06 s, so
  // each has one step.
  engine.Step(kFrame);
  engine.Step(kFrame);
  log.clear();
  engine.Step(kFrame);
  engine.Step(kFrame);
  const CallLog frame{"both.PhysicsStep", "probe.PhysicsStep", "both.Frame",
                      "probe.Frame",      "late.LateFrame",    "probe.LateFrame"};
  CallLog twoFrames = frame;
  twoFrames.insert(twoFrames.end(), frame.begin(), frame.end());
  EXPECT_EQ(log, twoFrames);

  // Enabled again, a component joins the end of each of its passes, as in the dispatch order.
  both.SetEnabled(false);
  // Off and on again moves the component behind the probe in both of its passes, so the expected
  // order below is reversed from the earlier one.
  both.SetEnabled(true);
  // With this component off, the late pass is left with the probe alone.
  late.SetEnabled(false);
  log.clear();
  engine.Step(kFrame);
  EXPECT_EQ(log, (CallLog{"probe.PhysicsStep", "both.PhysicsStep", "probe.Frame", "both.Frame", "probe.LateFrame"}));
}
