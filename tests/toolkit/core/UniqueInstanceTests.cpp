// Scene singletons: the first live instance wins, duplicates warn once and still run their
// creation work, and a destroyed instance is replaced quietly by the next one.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "support/LogCapture.h"
#include "toolkit/UniqueInstance.h"

namespace singletontests {

// One singleton type per test: the registered instance is per type for the program's life.
template <int N>
struct Solo : TAMRIK::PellorToolkit::UniqueInstance<Solo<N>> {
  // Counts runs of the creation hook, which shows that a duplicate runs it too and that no
  // instance runs it twice.
  int awakened = 0;

 protected:
  void AwakeInstance() override { ++awakened; }
};

// Has no AwakeInstance of its own, so registration has to work without one.
struct Plain : TAMRIK::PellorToolkit::UniqueInstance<Plain> {};

}  // namespace singletontests

using engine::LogLevel;
using singletontests::Solo;

TEST(UniqueInstance, IsNoneBeforeAnyInstanceWasCreated) {
  EXPECT_FALSE(Solo<0>::Instance());
  // Not set at all, unlike the instance of a destroyed object, which is false but still set.
  EXPECT_FALSE(Solo<0>::Instance().IsSet());
}

TEST(UniqueInstance, FirstLiveInstanceWinsAndTheDuplicateWarnsOnceButStillAwakens) {
  testsupport::LogCapture logs;
  engine::Engine engine;
  auto& first = engine.scene().CreateGameObject("a").AddComponent<Solo<1>>();
  auto& second = engine.scene().CreateGameObject("b").AddComponent<Solo<1>>();
  // A frame is run before counting, so a second warning or awakening during it would be caught.
  engine.Step(1.0f / 60.0f);

  EXPECT_EQ(Solo<1>::Instance().Get(), &first);
  EXPECT_EQ(first.awakened, 1);
  EXPECT_EQ(second.awakened, 1);
  // The total and the exact text are both counted, so this warning is the only one.
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 1);
  EXPECT_EQ(logs.Count(LogLevel::Warning, "There is more than one instance of type singletontests::Solo<1>"), 1);
  EXPECT_TRUE(second.gameObject().activeInHierarchy()) << "the duplicate is left alone";
}

TEST(UniqueInstance, DestroyedInstanceStaysSetUntilANewOneReplacesItWithoutWarning) {
  testsupport::LogCapture logs;
  engine::Engine engine;
  engine::GameObject& a = engine.scene().CreateGameObject("a");
  a.AddComponent<singletontests::Plain>();
  engine::DestroyImmediate(a);
  EXPECT_FALSE(singletontests::Plain::Instance());
  EXPECT_TRUE(singletontests::Plain::Instance().IsSet());

  auto& next = engine.scene().CreateGameObject("b").AddComponent<singletontests::Plain>();
  // The new instance takes over because the old one is dead. If being set were enough to keep the
  // place, the dead one would stay.
  EXPECT_EQ(singletontests::Plain::Instance().Get(), &next);
  EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 0);
}

TEST(UniqueInstance, RegistersAtCreationSoAnInactiveOneIsNotReachableYet) {
  testsupport::LogCapture logs;
  engine::Engine engine;
  engine::GameObject& go = engine.scene().CreateGameObject("a");
  // Has to come before AddComponent: on an active object the component would register as soon as
  // it was added.
  go.SetActive(false);
  auto& solo = go.AddComponent<Solo<2>>();
  EXPECT_FALSE(Solo<2>::Instance());
  go.SetActive(true);
  // No frame is stepped, so activation itself registers the instance and runs its hook.
  EXPECT_EQ(Solo<2>::Instance().Get(), &solo);
  EXPECT_EQ(solo.awakened, 1);
}
