// Scene-set and code-added event listeners, and plain multicast callbacks.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/events/EditorEvent.h"
#include "engine/events/Signal.h"

using namespace engine;

namespace {
// Records calls made on it by name into a list that the test owns. The methods use out without a
// check, so a test has to set it before raising an event at this component.
struct Target : Component {
  std::vector<std::string>* out = nullptr;
  void Go() { out->push_back("Go"); }
  void SetLevel(int level) { out->push_back("Level " + std::to_string(level)); }
  void SetSpeed(float s) { out->push_back("Speed " + std::to_string(static_cast<int>(s * 10))); }
};
void RegisterTarget() {
  TypeRegistry::Register<Target>("EventTarget");
  // More than one test in this program calls RegisterTarget. Finding "Go" means an earlier call
  // already added all three methods, since they are added together, so they are not registered
  // again.
  if (!TypeOf<Target>().FindMethod("Go")) {
    RegisterMethod<Target>("Go", &Target::Go);
    RegisterMethod<Target>("SetLevel", &Target::SetLevel);
    RegisterMethod<Target>("SetSpeed", &Target::SetSpeed);
  }
}
}  // namespace

TEST(EditorEvent, SceneListenersRunBeforeCodeListenersInOrder) {
  RegisterEngineTypes();
  RegisterTarget();
  std::vector<std::string> out;
  Engine engine;
  Target& t = engine.scene().CreateGameObject("t").AddComponent<Target>();
  t.out = &out;
  GameObject& toggled = engine.scene().CreateGameObject("toggled");

  EditorEvent<int> event;
  // Added before the persistent calls but expected last, which shows that the order comes from the
  // kind of listener and not from the time of adding.
  event.AddListenerUnowned([&](int v) { out.push_back("code " + std::to_string(v)); });
  event.persistent.calls.push_back({Ref<Object>(&t), "Go", {}});
  // The stored argument 3 is passed and not the raised value, so Invoke(9) gives "Level 3"; the 9
  // reaches the code listener alone.
  event.persistent.calls.push_back({Ref<Object>(&t), "SetLevel", {3}});
  event.persistent.calls.push_back({Ref<Object>(&t), "SetSpeed", {2}});  // int widened to float
  // This call targets the GameObject itself and writes nothing to out, so its effect is checked
  // through activeSelf.
  event.persistent.calls.push_back({Ref<Object>(&toggled), "SetActive", {false}});
  event.Invoke(9);
  EXPECT_EQ(out, (std::vector<std::string>{"Go", "Level 3", "Speed 20", "code 9"}));
  EXPECT_FALSE(toggled.activeSelf());
}

TEST(EditorEvent, ListenerOnADestroyedTargetIsSkippedAndCopiesDropCodeListeners) {
  RegisterTarget();
  std::vector<std::string> out;
  Engine engine;
  GameObject& go = engine.scene().CreateGameObject("t");
  Target& t = go.AddComponent<Target>();
  t.out = &out;
  EditorEvent<> event;
  event.persistent.calls.push_back({Ref<Object>(&t), "Go", {}});
  event.AddListenerUnowned([&] { out.push_back("code"); });
  EditorEvent<> copy = event;
  EXPECT_EQ(copy.RuntimeListenerCount(), 0u);
  // Destroys the component along with its object, so the stored Ref no longer leads to a target.
  // Invoke must pass over that call and still reach the code listener.
  DestroyImmediate(go);
  event.Invoke();
  EXPECT_EQ(out, (std::vector<std::string>{"code"}));
}

TEST(Signal, UnsubscribeDuringInvokeStopsLaterCalls) {
  Signal<int> signal;
  std::vector<int> seen;
  // Declared ahead of the first listener, which captures it by reference and reads it at the
  // raise, after the assignment below has filled it in.
  Connection second;
  signal.SubscribeUnowned([&](int v) {
    seen.push_back(v);
    signal.Unsubscribe(second);
  });
  second = signal.SubscribeUnowned([&](int v) { seen.push_back(v * 10); });
  Connection added;
  // Subscribes one more listener at each raise. A listener added during a raise waits for the next
  // one, so Invoke(1) records neither 100 nor, from the removed second listener, 10.
  signal.SubscribeUnowned([&](int) { added = signal.SubscribeUnowned([&](int v) { seen.push_back(v * 100); }); });
  signal.Invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1}));
  seen.clear();
  // Without this the listener added during the first raise would run in the second and record 200.
  signal.Unsubscribe(added);
  signal.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{2}));
  EXPECT_FALSE(second);
}

namespace {
/// A listener's owner: a plain component whose listeners record into a shared list.
struct Owner : Component {};
}  // namespace

TEST(Signal, ABoundListenerEndsWithItsOwnerAndIsDroppedAtTheNextRaise) {
  Engine engine;
  GameObject& kept = engine.scene().CreateGameObject("kept");
  GameObject& gone = engine.scene().CreateGameObject("gone");
  Owner& keptOwner = kept.AddComponent<Owner>();
  Owner& goneOwner = gone.AddComponent<Owner>();
  Signal<int> signal;
  std::vector<std::string> seen;
  signal.Subscribe(keptOwner, [&](int v) { seen.push_back("kept " + std::to_string(v)); });
  signal.Subscribe(goneOwner, [&](int v) { seen.push_back("gone " + std::to_string(v)); });
  signal.SubscribeUnowned([&](int v) { seen.push_back("plain " + std::to_string(v)); });
  signal.Invoke(1);
  DestroyImmediate(gone);
  // Counted before the next Invoke, so the count has to look at whether owners are alive and
  // cannot rely on a raise having removed dead entries.
  EXPECT_EQ(signal.Count(), 2u);  // the dead owner's listener no longer counts
  signal.Invoke(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"kept 1", "gone 1", "plain 1", "kept 2", "plain 2"}));
}

TEST(Signal, AnOwnerDestroyedByAnEarlierListenerOfTheSameRaiseIsNotCalled) {
  Engine engine;
  GameObject& victim = engine.scene().CreateGameObject("victim");
  Owner& owner = victim.AddComponent<Owner>();
  Signal<> signal;
  int calls = 0;
  bool destroyed = false;
  signal.SubscribeUnowned([&] {
    // The second raise runs this listener again, when victim is a dangling reference; the flag
    // keeps it from being destroyed twice.
    if (!destroyed) DestroyImmediate(victim);
    destroyed = true;
  });
  signal.Subscribe(owner, [&] { ++calls; });
  signal.Invoke();
  signal.Invoke();
  EXPECT_EQ(calls, 0);
}

TEST(EditorEvent, ACodeListenerBoundToAnOwnerEndsWithIt) {
  Engine engine;
  GameObject& go = engine.scene().CreateGameObject("owner");
  Owner& owner = go.AddComponent<Owner>();
  EditorEvent<> event;
  int bound = 0, plain = 0;
  event.AddListener(owner, [&] { ++bound; });
  event.AddListenerUnowned([&] { ++plain; });
  event.Invoke();
  DestroyImmediate(go);
  event.Invoke();
  // The single bound call comes from the raise before the owner was destroyed, while the unowned
  // listener runs in both.
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(plain, 2);
  EXPECT_EQ(event.RuntimeListenerCount(), 1u);
}
