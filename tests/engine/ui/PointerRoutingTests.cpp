// Presses, releases and clicks through the event system: the topmost interactive element
// takes them, canvas groups fade touches through or switch reactions off, and a click needs
// the press and the release on the same element.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "support/UiFixture.h"

using namespace engine;

namespace {

struct Counting {
  int clicks = 0;
  void Watch(Button& b) {
    b.onClick.AddListenerUnowned([this] { ++clicks; });
  }
};

}  // namespace

TEST(PointerRouting, AClickNeedsPressAndReleaseOnTheSameButton) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Button& ok = ui.Element<Button>("ok", canvas, {-200, 0}, {300, 120});
  Button& cancel = ui.Element<Button>("cancel", canvas, {200, 0}, {300, 120});
  Counting okCount, cancelCount;
  okCount.Watch(ok);
  cancelCount.Watch(cancel);
  const Vec2 onOk{340, 960}, onCancel{740, 960}, onNothing{540, 1500};

  EventSystem::PointerDown(0, onOk);
  EXPECT_TRUE(ok.isPressed());
  EventSystem::PointerUp(0, onOk);
  EXPECT_EQ(okCount.clicks, 1);
  EXPECT_FALSE(ok.isPressed());

  struct Case {
    Vec2 down, up;
  };
  // Slid off onto the other button, or off onto nothing: no click anywhere.
  for (const Case& c : {Case{onOk, onCancel}, Case{onCancel, onOk}, Case{onOk, onNothing}, Case{onNothing, onOk}}) {
    EventSystem::PointerDown(3, c.down);
    EventSystem::PointerUp(3, c.up);
  }
  EXPECT_EQ(okCount.clicks, 1);
  EXPECT_EQ(cancelCount.clicks, 0);
  EXPECT_FALSE(ok.isPressed());
  EXPECT_FALSE(cancel.isPressed());

  // Two fingers at once each keep their own press; a cancelled touch never clicks.
  EventSystem::PointerDown(1, onOk);
  EventSystem::PointerDown(2, onCancel);
  EventSystem::PointerUp(2, onCancel);
  EventSystem::PointerCancel(1);
  EXPECT_EQ(okCount.clicks, 1);
  EXPECT_EQ(cancelCount.clicks, 1);
}

TEST(PointerRouting, ALabelOnAButtonPassesTheClickToTheButton) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Button& play = ui.Element<Button>("play", canvas, {0, 0}, {400, 200});
  ui.Element<Image>("icon", play.gameObject(), {0, 0}, {100, 100});
  Counting count;
  count.Watch(play);
  EventSystem::PointerDown(0, {540, 960});
  EventSystem::PointerUp(0, {540, 960});
  EXPECT_EQ(count.clicks, 1);
  // The whole path works from the frame's touches (the mouse arrives the same way).
  UiSystem system;
  Input::PushTouch(TouchPhase::Began, 540, 960);
  Input::BeginFrame();
  system.OnInput();
  Input::PushTouch(TouchPhase::Ended, 540, 960);
  Input::BeginFrame();
  system.OnInput();
  EXPECT_EQ(count.clicks, 2);
}

TEST(PointerRouting, CanvasGroupsLetTouchesThroughOrSwitchReactionsOff) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Button& below = ui.Element<Button>("below", canvas, {0, 0}, {600, 600});
  Image& panel = ui.Element<Image>("panel", canvas, {0, 0}, {600, 600});
  CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
  Button& onPanel = ui.Element<Button>("onPanel", panel.gameObject(), {0, 0}, {200, 200});
  Counting belowCount, panelCount;
  belowCount.Watch(below);
  panelCount.Watch(onPanel);
  auto tap = [](Vec2 p) {
    EventSystem::PointerDown(0, p);
    EventSystem::PointerUp(0, p);
  };
  auto topName = [](Vec2 p) {
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(p, hits);
    return hits.empty() ? std::string() : hits.front().gameObject->Name();
  };
  const Vec2 centre{540, 960};

  tap(centre);
  EXPECT_EQ(panelCount.clicks, 1);
  EXPECT_EQ(belowCount.clicks, 0);

  // Not interactable: still hit (it covers what is below) but nothing reacts.
  group.interactable = false;
  EXPECT_EQ(topName(centre), "onPanel");
  tap(centre);
  EXPECT_EQ(panelCount.clicks, 1);
  EXPECT_EQ(belowCount.clicks, 0);

  // Not blocking: the whole group is invisible to touches, the button below takes them.
  group.interactable = true;
  group.blocksRaycasts = false;
  EXPECT_EQ(topName(centre), "below");
  tap(centre);
  EXPECT_EQ(belowCount.clicks, 1);

  // Groups multiply down the tree: a child group cannot switch back on what a parent switched
  // off, and alphas multiply.
  group.blocksRaycasts = true;
  group.alpha = 0.5f;
  CanvasGroup& inner = onPanel.gameObject().AddComponent<CanvasGroup>();
  inner.alpha = 0.5f;
  group.interactable = false;
  inner.interactable = true;
  const CanvasGroup::Effect e = CanvasGroup::EffectOn(onPanel.transform());
  EXPECT_FLOAT_EQ(e.alpha, 0.25f);
  EXPECT_FALSE(e.interactable);
  EXPECT_FALSE(onPanel.IsInteractable());
}

TEST(PointerRouting, ATogglesClickFlipsItAndTellsTheNewValue) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Toggle& sound = ui.Element<Toggle>("sound", canvas, {0, 0}, {200, 100});
  Image& check = ui.Element<Image>("check", sound.gameObject(), {0, 0}, {50, 50});
  sound.graphic = &check;
  std::vector<bool> told;
  sound.onValueChanged.AddListenerUnowned([&](bool on) { told.push_back(on); });
  EventSystem::PointerDown(0, {540, 960});
  EventSystem::PointerUp(0, {540, 960});
  EXPECT_FALSE(sound.isOn);
  EXPECT_FALSE(check.enabled());
  sound.SetIsOn(false);  // unchanged: not told
  sound.SetIsOn(true);
  EXPECT_TRUE(check.enabled());
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST(PointerRouting, AToggleShowsItsOnLookOrItsOffLookWhateverSetsTheValue) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Toggle& sound = ui.Element<Toggle>("sound", canvas, {0, 0}, {200, 100});
  Image& onLook = ui.Element<Image>("on", sound.gameObject(), {0, 0}, {50, 50});
  Image& offLook = ui.Element<Image>("off", sound.gameObject(), {0, 0}, {50, 50});
  sound.onLook = &onLook.gameObject();
  sound.offLook = &offLook.gameObject();
  const auto shows = [&](bool on) {
    return onLook.gameObject().activeSelf() == on && offLook.gameObject().activeSelf() != on;
  };
  sound.SetIsOnWithoutNotify(false);  // as a screen sets a saved value
  EXPECT_TRUE(shows(false));
  EventSystem::PointerDown(0, {540, 960});
  EventSystem::PointerUp(0, {540, 960});
  EXPECT_TRUE(sound.isOn);
  EXPECT_TRUE(shows(true));
  sound.SetIsOn(false);
  EXPECT_TRUE(shows(false));
}

TEST(PointerRouting, TapReachesOnlyWhatIsShown) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Button& play = ui.Element<Button>("play", canvas, {0, 0}, {400, 200});
  Counting count;
  count.Watch(play);
  EXPECT_TRUE(EventSystem::Tap(play.gameObject()));
  EXPECT_EQ(count.clicks, 1);

  // Covered by a later panel, hidden, or off the screen: not shown, nothing sent.
  Image& cover = ui.Element<Image>("cover", canvas, {0, 0}, {1080, 1920});
  EXPECT_FALSE(EventSystem::Tap(play.gameObject()));
  cover.gameObject().SetActive(false);
  play.gameObject().SetActive(false);
  EXPECT_FALSE(EventSystem::Tap(play.gameObject()));
  play.gameObject().SetActive(true);
  play.rectTransform()->anchoredPosition = {5000, 0};
  EXPECT_FALSE(EventSystem::Tap(play.gameObject()));
  EXPECT_EQ(count.clicks, 1);
}

namespace {

// A part of the interface that refuses presses while closed is set.
class TestGate : public Component, public IPressGate {
 public:
  bool closed = false;
  bool AcceptsPresses() const override { return !closed; }
};

}  // namespace

TEST(PointerRouting, AGateRefusesPressesBelowItAndTheirReleasesClickNothing) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Image& screen = ui.Element<Image>("screen", canvas, {0, 0}, {1080, 1920});
  TestGate& gate = screen.gameObject().AddComponent<TestGate>();
  GameObject& screenObject = screen.gameObject();
  Button& play = ui.Element<Button>("play", screenObject, {0, 0}, {400, 200});
  Button& outside = ui.Element<Button>("outside", canvas, {0, 800}, {400, 200});
  Counting playCount, outsideCount;
  playCount.Watch(play);
  outsideCount.Watch(outside);
  const Vec2 onPlay{540, 960};

  gate.closed = true;
  EXPECT_FALSE(EventSystem::TakesPresses(play.gameObject()));
  EXPECT_TRUE(EventSystem::TakesPresses(outside.gameObject())) << "only what lies below the gate";
  EXPECT_EQ(EventSystem::PointerDown(0, onPlay), nullptr);
  EXPECT_FALSE(play.isPressed());
  gate.closed = false;  // opened before the release: the refused press still clicks nothing
  EventSystem::PointerUp(0, onPlay);
  EXPECT_EQ(playCount.clicks, 0);
  gate.closed = true;
  EXPECT_TRUE(EventSystem::Tap(outside.gameObject()));
  EXPECT_EQ(outsideCount.clicks, 1);

  // A press taken while open clicks on its release even if the gate closes meanwhile.
  gate.closed = false;
  EXPECT_TRUE(EventSystem::TakesPresses(play.gameObject()));
  EventSystem::PointerDown(1, onPlay);
  gate.closed = true;
  EventSystem::PointerUp(1, onPlay);
  EXPECT_EQ(playCount.clicks, 1);
}

TEST(PointerRouting, ATapThatClosesAPopupDoesNotReachWhatItUncovers) {
  uitest::UiFixture ui;
  GameObject& canvas = ui.Canvas("canvas");
  Button& play = ui.Element<Button>("play", canvas, {0, 0}, {400, 200});
  Button& close = ui.Element<Button>("close", canvas, {0, 0}, {400, 200});  // a later sibling: on top
  Counting playCount;
  playCount.Watch(play);
  close.onClick.AddListenerUnowned([&] { close.gameObject().SetActive(false); });
  const Vec2 centre{540, 960};
  EventSystem::PointerDown(0, centre);
  EventSystem::PointerUp(0, centre);
  EXPECT_FALSE(close.gameObject().activeSelf());
  EXPECT_EQ(playCount.clicks, 0);
  EventSystem::PointerDown(0, centre);
  EventSystem::PointerUp(0, centre);
  EXPECT_EQ(playCount.clicks, 1) << "the next tap is Play's";
}
