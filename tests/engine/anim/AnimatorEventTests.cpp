// State events: the names a controller gives its states' entries and exits, reported through
// the animator's signal and to scene listeners, so a menu can act when its hide has played.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"

using namespace engine;
using animtest::Clip;
using animtest::ConstantCurve;

using Events = std::vector<std::string>;

// During a fade both states are active, so the target's entry is reported before the source's
// exit. A listener that needs the old state to be gone must wait for the exit event.
TEST(AnimatorStateEvents, CrossFadeEntersItsTargetAtTheStartAndLeavesItsSourceAtTheEnd) {
  animtest::Content content;
  Engine engine;
  Animator& a = engine.scene().CreateGameObject("a").AddComponent<Animator>();
  a.controller = content.Controller(R"({"$type": "AnimatorController",
    "parameters": [{"name": "Go", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [
      {"name": "A", "onEnter": "aIn", "onExit": "aOut",
       "transitions": [{"to": "B", "conditions": [{"parameter": "Go"}], "duration": 0.5}]},
      {"name": "B", "onEnter": "bIn", "onExit": "bOut"}]}]})");
  Events events;
  a.onStateEvent.SubscribeUnowned([&](const std::string& e) { events.push_back(e); });

  // Nothing is reported when the controller is assigned; the first update enters the default
  // state, here A because it is listed first and no default is named.
  a.Update(0.1f);
  EXPECT_EQ(events, (Events{"aIn"})) << "the default state is entered when the animator starts";
  a.SetTrigger("Go");
  a.Update(0.1f);
  EXPECT_EQ(events, (Events{"aIn", "bIn"}));
  // The fade is now 0.3 s old, short of its 0.5 s, so A has not been left. The next 0.2 s
  // completes it and brings aOut.
  a.Update(0.3f);
  EXPECT_EQ(events, (Events{"aIn", "bIn"}));
  a.Update(0.2f);
  EXPECT_EQ(events, (Events{"aIn", "bIn", "aOut"}));
  // Play does not fade: it reports the exit and then the entry before it returns, with no update
  // in between.
  a.Play("A");
  EXPECT_EQ(events, (Events{"aIn", "bIn", "aOut", "bOut", "aIn"}));
}

TEST(AnimatorStateEvents, SceneListenerHidesTheMenuWhenItsHideClipHasPlayed) {
  animtest::Content content;
  content.Write("anim/hide.json", Clip(0.45f, false, ConstantCurve("", "localScale.x", 0.5f)));
  content.Write("anim/menu.json", R"({"$type": "AnimatorController",
    "parameters": [{"name": "Show", "type": "trigger"}, {"name": "Hide", "type": "trigger"}],
    "layers": [{"name": "Base", "defaultState": "Shown", "states": [
      {"name": "Shown", "transitions": [{"to": "Hiding", "conditions": [{"parameter": "Hide"}]}]},
      {"name": "Hiding", "clip": "anim/hide.json", "transitions": [{"to": "Hidden", "hasExitTime": true}]},
      {"name": "Hidden", "onEnter": "hideFinished",
       "transitions": [{"to": "Shown", "conditions": [{"parameter": "Show"}]}]}]}]})");
  content.Write("templates/menu.json", R"({"name": "Menu", "id": "menu",
    "components": [{"$type": "Animator", "$id": "anim", "controller": "anim/menu.json",
      "stateEvents": [{"name": "hideFinished",
                       "response": {"calls": [{"target": "#menu", "method": "SetActive", "argument": false}]}}]}]})");
  std::string error;
  auto* original = content.db->Load<Animator>("templates/menu.json", &error);
  ASSERT_NE(original, nullptr) << error;

  Engine engine;
  // Engine.Step reaches animators through this system; without it the steps below would leave the
  // menu's state unchanged.
  engine.AddSystem(std::make_unique<AnimationSystem>());
  Animator& menu = Instantiate(*original);
  Events events;
  menu.onStateEvent.SubscribeUnowned([&](const std::string& e) { events.push_back(e); });
  // This step enters Shown before the trigger is set, so the hide begins from a menu that is
  // already running.
  engine.Step(0.1f);
  menu.SetTrigger("Hide");
  // The first of these steps takes the transition and starts the clip at zero; the other four play
  // 0.4 s of its 0.45 s. One more step passes the end.
  for (int i = 0; i < 5; ++i) engine.Step(0.1f);
  EXPECT_TRUE(menu.gameObject().activeSelf()) << "still playing its hide clip";
  EXPECT_FLOAT_EQ(menu.transform().localScale().x, 0.5f);
  engine.Step(0.1f);
  // The response names "#menu" inside the template, yet it must switch off this instance, so the
  // reference has to follow the copy made by Instantiate.
  EXPECT_FALSE(menu.gameObject().activeSelf());
  EXPECT_EQ(events, (Events{"hideFinished"}));
  EXPECT_TRUE(menu.GetCurrentState().IsName("Hidden"));
}
