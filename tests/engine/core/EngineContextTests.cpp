// The engine context: services made once a context and dropped with it, the current context
// while a scope or an engine lives, and the statics that forward to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/events/Signal.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "support/MainDatabase.h"

namespace {

using engine::EngineContext;

struct Counter {
  int value = 0;
};

// Write to a journal when they go; the first reaches another service of the context then.
std::vector<std::string>* journal = nullptr;
struct First {
  // Looks through the current context, not through a pointer to its own. The test's outer context
  // has no Counter, so "alive" can be logged only if the dying context is made current while its
  // services go. Find is used because it does not create a missing service.
  ~First() {
    journal->push_back("first gone, second " +
                       std::string(EngineContext::Current().Find<Counter>() ? "alive" : "gone"));
  }
};
struct Second {
  ~Second() { journal->push_back("second gone"); }
};

TEST(EngineContext, MakesEachServiceOnceAndDropsItWithTheContext) {
  auto context = std::make_unique<EngineContext>();
  // Find reports null and creates nothing; Get on the next line is what makes the service.
  EXPECT_EQ(context->Find<Counter>(), nullptr);
  context->Get<Counter>().value = 3;
  EXPECT_EQ(context->Get<Counter>().value, 3) << "the same instance every time";
  EXPECT_EQ(&context->Get<Counter>(), context->Find<Counter>());
  EXPECT_EQ(context->Emplace<Counter>(Counter{7}).value, 7) << "Emplace replaces it";
  EXPECT_EQ(EngineContext::Current().Find<Counter>(), nullptr) << "another context has its own";

  // Must outlive the reset below, since both destructors write to it through the journal pointer.
  std::vector<std::string> lines;
  journal = &lines;
  // The order of these two calls fixes the order of destruction: Counter, First and Second are
  // made in turn and go in reverse.
  context->Get<First>();
  context->Get<Second>();
  context.reset();
  // The pointer is cleared before the vector it points to leaves scope.
  journal = nullptr;
  // Last made, first gone: the counter (made first) outlives both.
  EXPECT_EQ(lines, (std::vector<std::string>{"second gone", "first gone, second alive"}));
}

TEST(EngineContext, AScopeIsCurrentUntilItEndsAndNestedScopesUnwind) {
  EngineContext& outer = EngineContext::Current();
  engine::Screen::SetSize(100, 200);
  {
    // Without an argument the scope brings a context of its own and makes it current until the
    // block ends.
    EngineContext::Scope fresh;
    EXPECT_EQ(&EngineContext::Current(), &fresh.context());
    EXPECT_EQ(engine::Screen::width(), engine::Screen::kDefaultWidth) << "a fresh context has the defaults";
    engine::Screen::SetSize(300, 400);
    {
      // Given a context, the scope enters that one and makes no new one, so the width set before
      // the block is seen again.
      EngineContext::Scope again(outer);
      EXPECT_EQ(engine::Screen::width(), 100) << "entering a context again reads its values";
    }
    EXPECT_EQ(engine::Screen::width(), 300);
  }
  EXPECT_EQ(&EngineContext::Current(), &outer);
  EXPECT_EQ(engine::Screen::width(), 100) << "the inner context's change stayed there";
}

TEST(EngineContext, EveryStaticServiceStartsAfreshInANewContext) {
  // Changed in the test's context, then read in a fresh one: each must be at its start-up value.
  engine::Time::SetTimeScale(0.25f);
  engine::Application::SetDevMode(true);
  engine::Screen::orientation = engine::ScreenOrientation::LandscapeLeft;
  engine::Screen::autorotateToPortrait = false;
  engine::Input::PushKey(engine::KeyCode::A, true);
  testsupport::MainDatabase database("assets");
  // Declared after the database and so destroyed before it: the outer context is current again by
  // the time the database goes.
  EngineContext::Scope fresh;
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_FALSE(engine::Application::IsDevMode());
  EXPECT_EQ(engine::Screen::orientation, engine::ScreenOrientation::Portrait);
  EXPECT_TRUE(engine::Screen::autorotateToPortrait);
  EXPECT_EQ(engine::Input::PendingEventCount(), 0u);
  EXPECT_EQ(engine::AssetDatabase::Main(), nullptr);
  EXPECT_EQ(engine::AndroidBridge::Current(), nullptr);
}

TEST(EngineContext, AnEngineRunsInItsContextWhateverWasEnteredSince) {
  // Declared before the engine that runs in it, so it is destroyed after the engine.
  EngineContext session;
  engine::Engine game(session);
  EXPECT_EQ(&game.context(), &session);
  EXPECT_EQ(&EngineContext::Current(), &session) << "current while the engine lives";
  {
    EngineContext::Scope other;
    // This scope was entered after the engine was made, so Step has to switch to the session for
    // its work and back again afterwards.
    game.Step(0.1f);
    EXPECT_EQ(engine::Time::FrameCount(), 0) << "the frame counted in the engine's context, not this one";
  }
  EXPECT_EQ(engine::Time::FrameCount(), 1);
}

TEST(EngineContext, AFieldAndASignalKeepTheirStaticSpellingPerContext) {
  struct Settings {
    float delay = 0.5f;
    engine::Signal<int> changed;
  };
  // A constexpr object cannot hold a changing value itself. It names a member of Settings, and
  // each read or write goes to the Settings of the current context.
  static constexpr engine::ContextField<&Settings::delay> delay{};
  static constexpr engine::ContextSignal<&Settings::changed> changed{};
  delay = 2;
  delay += 1;
  EXPECT_EQ(delay.get(), 3);
  int heard = 0;
  // The lambda refers to a local variable, and no owner ends the subscription, so the connection
  // is kept and dropped by hand at the end.
  engine::Connection c = changed.SubscribeUnowned([&](int v) { heard += v; });
  changed.Invoke(4);
  {
    EngineContext::Scope fresh;
    EXPECT_EQ(delay.get(), 0.5f);
    EXPECT_TRUE(changed.Empty()) << "listeners belong to the context they subscribed in";
    changed.Invoke(10);
  }
  // The call with 10 ran in the fresh context, where nobody listened; had listeners been shared,
  // this would be 14.
  EXPECT_EQ(heard, 4);
  changed.Unsubscribe(c);
  EXPECT_TRUE(changed.Empty());
}

}  // namespace
