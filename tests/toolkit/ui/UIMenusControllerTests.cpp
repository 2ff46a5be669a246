// Menus: showing and hiding with and without animations, the popup stack, the back key, and
// the registration and default menu of the manager; the shipped menu animations end a hide
// by deactivating the menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/ui/UIMenuBase.h"
#include "toolkit/ui/UIMenusController.h"

using engine::GameObject;
using TAMRIK::PellorToolkit::UI::UIMenuBase;
using TAMRIK::PellorToolkit::UI::UIMenusController;

namespace {

// Exposes the scene settings a test needs to set.
class TestMenu : public UIMenuBase {
 public:
  // Decides whether the back key may close this menu; a menu with false is passed over and stays
  // on the stack.
  void SetHideOnBack(bool value) { hideOnBack = value; }
  void SetAnimator(engine::Animator* a) { animator = a; }
  void SetToEnableOnShow(GameObject* go) { toEnableOnShow = go; }
};

// Shared fixture: an engine, an inactive root that the menus and the manager go under, and a log
// of the show and hide events in the order they arrive. A test builds its menus first, then calls
// Start, because registration takes in the menus that exist at that moment.
class Menus : public ::testing::Test {
 protected:
  // The types and the input and animation systems are in place before a test adds a component. The
  // root is switched off last, so components added below it stay dormant until a test activates
  // it.
  Menus() {
    engine::RegisterEngineTypes();
    TAMRIK::PellorToolkit::RegisterToolkitTypes();
    engine.AddSystem(std::make_unique<engine::InputSystem>());
    engine.AddSystem(std::make_unique<engine::AnimationSystem>());
    root.SetActive(false);
  }

  // Adds a menu under parent, or under the root when parent is null, and logs its events as "show
  // name" and "hide name". The object is left active by its own flag; a test that needs an
  // inactive menu switches it off itself.
  TestMenu& Menu(const std::string& name, GameObject* parent = nullptr) {
    GameObject& go = engine.scene().CreateGameObject(name, &(parent ? *parent : root).transform());
    auto& menu = go.AddComponent<TestMenu>();
    menu.onShow.SubscribeUnowned([this](const std::string& n) { events.push_back("show " + n); });
    menu.onHide.SubscribeUnowned([this](const std::string& n) { events.push_back("hide " + n); });
    return menu;
  }

  // Creates the manager (it registers the menus when its object first becomes active).
  UIMenusController& Start(UIMenuBase* defaultMenu = nullptr) {
    // The default menu has to be set while the root is still inactive: SetActive(true) triggers
    // the registration, which shows the default and hides the rest. With a null default every menu
    // ends hidden.
    auto& controller = root.AddComponent<UIMenusController>();
    controller.defaultMenu = defaultMenu;
    root.SetActive(true);
    return controller;
  }

  // Presses Escape in one frame and releases it in the next. Both steps are needed: the press has
  // to be seen as held before the release can count, and menus react to the release only.
  void ReleaseBack() {
    engine::Input::PushKey(engine::KeyCode::Escape, true);
    engine.Step(0.016f);
    engine::Input::PushKey(engine::KeyCode::Escape, false);
    engine.Step(0.016f);
  }

  // Unwraps the references into plain pointers so that a stack can be compared with a literal
  // list. The order is bottom to top, and a menu shown twice appears twice.
  static std::vector<const UIMenuBase*> StackOf(const UIMenusController& c) {
    std::vector<const UIMenuBase*> out;
    for (const auto& m : c.PopupStack()) out.push_back(m.Get());
    return out;
  }

  // Declared before root, whose initializer calls engine.scene(); members are initialized in
  // declaration order, so swapping them would use an engine that does not exist yet.
  engine::Engine engine;
  GameObject& root = engine.scene().CreateGameObject("menus");
  std::vector<std::string> events;
};

using Stack = std::vector<const UIMenuBase*>;

}  // namespace

// This menu hangs under a canvas outside the root and no manager is started, so the pause after
// appearing is a property of the menu itself.
TEST_F(Menus, AMenuThatHasJustAppearedTakesNoPressForAMoment) {
  GameObject& canvas = engine.scene().CreateGameObject("canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  TestMenu& menu = Menu("menu", &canvas);
  menu.gameObject().AddComponent<engine::RectTransform>();
  // Starts inactive so that the first Show is a real appearance; showing a menu already on screen
  // does not start the pause.
  menu.gameObject().SetActive(false);
  GameObject& buttonObject = engine.scene().CreateGameObject("button", &menu.transform());
  buttonObject.AddComponent<engine::RectTransform>().sizeDelta = {200, 100};
  int clicks = 0;
  buttonObject.AddComponent<engine::Button>().onClick.AddListenerUnowned([&] { ++clicks; });
  // Advances by whole frames of 1/60 s, rounded to the nearest count: 0.1 s gives 6.5, cut to 6
  // frames.
  auto seconds = [&](float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) engine.Step(1.0f / 60);
  };

  menu.Show();
  EXPECT_TRUE(engine::EventSystem::Tap(buttonObject)) << "shown";
  // Stops 0.05 s short of the end of the pause; the further 0.1 s below then lands about 0.05 s
  // past it. Tap returns true on both sides, so only the click counter tells a swallowed press
  // from a real one.
  seconds(UIMenuBase::kSettleSeconds - 0.05f);
  EXPECT_TRUE(engine::EventSystem::Tap(buttonObject));
  EXPECT_EQ(clicks, 0) << "the menu has just appeared";
  seconds(0.1f);
  EXPECT_TRUE(engine::EventSystem::Tap(buttonObject));
  EXPECT_EQ(clicks, 1);
  menu.Show();  // shown again while on screen: nothing appears
  EXPECT_TRUE(engine::EventSystem::Tap(buttonObject));
  EXPECT_EQ(clicks, 2);
  // Hide and Show follow each other without a frame between them, and the pause still starts
  // afresh.
  menu.Hide();
  menu.Show();
  EXPECT_TRUE(engine::EventSystem::Tap(buttonObject));
  EXPECT_EQ(clicks, 2) << "it appeared again";
}

TEST_F(Menus, TheManagerRegistersInactiveMenusTooAndShowsOnlyTheDefault) {
  TestMenu& main = Menu("main");
  TestMenu& settings = Menu("settings");
  settings.gameObject().SetActive(false);
  // A plain object between the root and a menu: registration has to search all levels below the
  // manager, not just its direct children.
  GameObject& group = engine.scene().CreateGameObject("group", &root.transform());
  TestMenu& nested = Menu("nested", &group);
  UIMenusController& controller = Start(&main);

  ASSERT_EQ(controller.AllSubMenus().size(), 3u);
  // The list follows the hierarchy order and keeps the inactive menu in its place.
  EXPECT_EQ(controller.AllSubMenus()[1].Get(), &settings);
  for (const auto& m : controller.AllSubMenus()) EXPECT_EQ(m->MenuController(), &controller);
  EXPECT_TRUE(main.gameObject().activeSelf());
  EXPECT_FALSE(settings.gameObject().activeSelf());
  EXPECT_FALSE(nested.gameObject().activeSelf());
  // The settings menu was inactive already and still reports a hide, so listeners hear about each
  // menu once at start-up.
  EXPECT_EQ(events, (std::vector<std::string>{"show main", "hide settings", "hide nested"}));
  EXPECT_EQ(StackOf(controller), (Stack{&main}));
}

// One menu starts active and the other inactive; both report exactly one hide and neither reaches
// the stack.
TEST_F(Menus, WithoutADefaultEveryMenuIsHiddenOnceAtCreation) {
  Menu("a");
  Menu("b").gameObject().SetActive(false);
  UIMenusController& controller = Start();
  EXPECT_EQ(events, (std::vector<std::string>{"hide a", "hide b"}));
  EXPECT_TRUE(controller.PopupStack().empty());
  for (const auto& m : controller.AllSubMenus()) EXPECT_FALSE(m->gameObject().activeSelf());
}

TEST_F(Menus, ShowingTwiceStacksTwiceAndOneHideRemovesBoth) {
  TestMenu& main = Menu("main");
  TestMenu& popup = Menu("popup");
  // Lies outside the root and starts inactive, so only the menu's Show can have switched it on.
  GameObject& extra = engine.scene().CreateGameObject("extra");
  extra.SetActive(false);
  popup.SetToEnableOnShow(&extra);
  UIMenusController& controller = Start(&main);

  popup.Show();
  // The second Show finds the menu visible and still pushes another entry. Hide therefore has to
  // remove every entry of the menu, or the stack would keep naming a menu that is off screen.
  popup.Show();
  EXPECT_EQ(StackOf(controller), (Stack{&main, &popup, &popup}));
  EXPECT_TRUE(extra.activeSelf());
  popup.Hide();
  EXPECT_EQ(StackOf(controller), (Stack{&main}));
  EXPECT_FALSE(popup.gameObject().activeSelf());
  EXPECT_TRUE(extra.activeSelf()) << "the menu never switches toEnableOnShow off";
}

TEST_F(Menus, ScreensShowOneAtATimeWhileAPopupStaysOnTopUntilTheNextSwitch) {
  TestMenu& home = Menu("home");
  TestMenu& play = Menu("play");
  TestMenu& settings = Menu("settings");
  UIMenusController& controller = Start(&home);

  settings.Show();  // a popup over the current screen
  EXPECT_EQ(StackOf(controller), (Stack{&home, &settings}));
  EXPECT_TRUE(home.gameObject().activeSelf());

  // A screen switch: show the next screen, hide all the others, popups included.
  play.Show();
  // Before this call the stack is home, settings, play; hiding the others takes their entries out
  // from below play and leaves it as the only one.
  controller.HideAllExcept(&play);
  EXPECT_EQ(StackOf(controller), (Stack{&play}));
  EXPECT_FALSE(home.gameObject().activeSelf());
  EXPECT_FALSE(settings.gameObject().activeSelf());
  EXPECT_TRUE(play.gameObject().activeSelf());
}

// Each case shows lower, then upper, and sends one back key. The search runs from the top of the
// stack down and closes at most one menu: with both closing on the key, only upper goes.
TEST_F(Menus, TheBackKeyClosesTheTopmostMenuThatClosesOnIt) {
  struct Case {
    bool lowerCloses;
    bool upperCloses;
    bool lowerShownAfter;
    bool upperShownAfter;
  };
  const Case cases[] = {
      {true, false, false, true},  // the upper one ignores the key, so it reaches the lower one
      {true, true, true, false},   // only the upper one closes
      {false, false, true, true},
  };
  for (const Case& c : cases) {
    Menus::events.clear();
    // Every case gets its own holder and manager. From the second case on the root is already
    // active, so the menus must exist before the manager is added.
    GameObject& holder = engine.scene().CreateGameObject("holder", &root.transform());
    TestMenu& lower = Menu("lower", &holder);
    TestMenu& upper = Menu("upper", &holder);
    lower.SetHideOnBack(c.lowerCloses);
    upper.SetHideOnBack(c.upperCloses);
    UIMenusController& controller = holder.AddComponent<UIMenusController>();
    root.SetActive(true);
    lower.Show();
    upper.Show();
    ReleaseBack();
    EXPECT_EQ(lower.gameObject().activeSelf(), c.lowerShownAfter) << c.lowerCloses << c.upperCloses;
    EXPECT_EQ(upper.gameObject().activeSelf(), c.upperShownAfter) << c.lowerCloses << c.upperCloses;
    // Each menu was shown once, so the stack must hold one entry per menu still visible: 1 in the
    // first two cases, 2 in the last.
    EXPECT_EQ(controller.PopupStack().size(), (c.lowerShownAfter ? 1u : 0u) + (c.upperShownAfter ? 1u : 0u));
    // Removed at once, so the next case's key press does not meet this case's menus and manager.
    engine.scene().DestroyImmediate(holder);
  }
}

TEST_F(Menus, TheBackKeyWithNothingShownDoesNothingAndAPressAloneDoesNotClose) {
  TestMenu& popup = Menu("popup");
  popup.SetHideOnBack(true);
  UIMenusController& controller = Start();
  // Drops the hide that Start reported, so that anything found below comes from the key.
  events.clear();
  ReleaseBack();
  EXPECT_TRUE(events.empty());

  popup.Show();
  engine::Input::PushKey(engine::KeyCode::Escape, true);
  engine.Step(0.016f);
  EXPECT_TRUE(popup.gameObject().activeSelf()) << "menus close on the release, not the press";
  engine::Input::PushKey(engine::KeyCode::Escape, false);
  engine.Step(0.016f);
  EXPECT_FALSE(popup.gameObject().activeSelf());
  EXPECT_TRUE(controller.PopupStack().empty());
}

TEST_F(Menus, AMenuWithoutAManagerShowsAndHidesByActivation) {
  // The root is activated without a manager, so the menu is live but belongs to none; Show and
  // Hide then act on its own active flag.
  root.SetActive(true);
  TestMenu& loose = Menu("loose");
  loose.Hide();
  EXPECT_FALSE(loose.gameObject().activeSelf());
  loose.Show();
  EXPECT_TRUE(loose.gameObject().activeSelf());
  EXPECT_EQ(loose.MenuController(), nullptr);
}

// The shipped menu state machine: "Show" fades the canvas group in, "Hide" fades it out and
// its end deactivates the menu through the animator's "hideFinished" event.
class AnimatedMenu : public Menus {
 protected:
  // Fatal assertions cannot be used in a constructor, so a failed load is only recorded here and
  // each test repeats the check with ASSERT_NE before using the asset.
  AnimatedMenu() {
    std::string error;
    controllerAsset = assets.Load<engine::AnimatorController>("anim/ui/Menu.json", &error);
    EXPECT_NE(controllerAsset, nullptr) << error;
  }

  // Wires by hand what scene data would hold: a canvas group to fade, an animator running the
  // loaded controller, and a listener that calls the menu's DisableNow when "hideFinished" fires.
  // The method is named by a string, so the compiler does not check it; without that call a hidden
  // menu would stay active after its clip.
  TestMenu& MenuWithAnimator(const std::string& name) {
    TestMenu& menu = Menu(name);
    menu.gameObject().AddComponent<engine::CanvasGroup>();
    auto& animator = menu.gameObject().AddComponent<engine::Animator>();
    animator.controller = controllerAsset;
    engine::AnimatorEventListener listener;
    listener.name = "hideFinished";
    engine::PersistentCall call;
    call.target = &menu;
    call.method = "DisableNow";
    listener.response.persistent.calls.push_back(call);
    animator.stateEvents.push_back(listener);
    menu.SetAnimator(&animator);
    return menu;
  }

  // Steps of 0.02 s: 0.1 s takes about five. Rounding in the float sum may add one, so the tests
  // use loose bounds while a fade is running.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) engine.Step(0.02f);
  }

  engine::AssetDatabase assets{"assets"};
  engine::AnimatorController* controllerAsset = nullptr;
};

TEST_F(AnimatedMenu, AHideWithAnAnimationKeepsTheMenuUntilItsEndDisablesIt) {
  ASSERT_NE(controllerAsset, nullptr);
  TestMenu& menu = MenuWithAnimator("animated");
  UIMenusController& controller = Start(&menu);
  auto* group = menu.GetComponent<engine::CanvasGroup>();
  engine.Step(0.02f);
  Run(0.1f);
  EXPECT_GT(group->alpha, 0.2f);
  EXPECT_LT(group->alpha, 0.9f) << "the show fades in";
  Run(0.4f);
  EXPECT_FLOAT_EQ(group->alpha, 1);

  menu.Hide();
  // The stack entry goes as soon as Hide is called, while the object stays active for the clip;
  // the two are out of step until the clip ends.
  EXPECT_TRUE(controller.PopupStack().empty());
  Run(0.1f);
  EXPECT_TRUE(menu.gameObject().activeSelf()) << "the hide animation plays on an active menu";
  EXPECT_LT(group->alpha, 1);
  Run(0.4f);
  EXPECT_FALSE(menu.gameObject().activeSelf()) << "the end of the hide clip deactivates the menu";

  // Shown again, it fades in again.
  menu.Show();
  Run(0.1f);
  EXPECT_LT(group->alpha, 0.9f);
  Run(0.4f);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_TRUE(menu.gameObject().activeSelf());
}

TEST_F(AnimatedMenu, AnInactiveMenuGetsNoTriggerAndIsSimplyDeactivatedAgain) {
  ASSERT_NE(controllerAsset, nullptr);
  TestMenu& menu = MenuWithAnimator("animated");
  Start();  // hides it: active by its own flag, it plays the hide and ends deactivated
  Run(0.5f);
  EXPECT_FALSE(menu.gameObject().activeSelf());
  // Clears the hide logged at start-up, so the list below holds the second Hide alone.
  events.clear();
  menu.Hide();
  EXPECT_FALSE(menu.gameObject().activeSelf());
  EXPECT_EQ(events, (std::vector<std::string>{"hide animated"}));
  // The first hide did set this trigger, so false also shows that it was used up and that the
  // second Hide set nothing.
  EXPECT_FALSE(menu.GetComponent<engine::Animator>()->GetBool("Hide")) << "no trigger on an inactive menu";
}
