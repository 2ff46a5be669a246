// Interface helpers: elements kept over world points, the long-press button, the picture of a
// switch's off state, the two invisible touch surfaces, and an element's flight to a target.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "toolkit/ui/UIAlignToWorldPosition.h"
#include "toolkit/ui/UIAlignToWorldTarget.h"
#include "toolkit/ui/UIHoldButton.h"
#include "toolkit/ui/UIMoveToTarget.h"
#include "toolkit/ui/UINonDrawingGraphic.h"
#include "toolkit/ui/UIToggleOffGraphic.h"
#include "toolkit/ui/UITouchable.h"
#include "toolkit/ui/UIUtils.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace TAMRIK::PellorToolkit;

namespace {

// Sets one stored field the way a loader would, through the component's Fields.
template <class T>
struct SetField {
  // The name is compared with the one a component's Fields passes along with each value. A name
  // that matches nothing changes nothing and reports nothing.
  std::string name;
  T value;
  // Chosen over the template below when the field's type is exactly T, so the name is compared for
  // fields of that type alone. A field called offGraphic but of another type would not be written.
  void operator()(const char* field, T& target) {
    if (name == field) target = value;
  }
  // Takes fields of other types and ignores them. Without it Fields would not compile for a
  // component whose fields have mixed types.
  template <class F>
  void operator()(const char*, F&) {}
};

// A 100 x 200 screen, a root canvas over it, and a main camera at the origin.
class Interface : public ::testing::Test {
 protected:
  // The root canvas covers the 100 x 200 screen, so its centre is pixel (50, 100). The expected
  // positions in the tests are worked out from that point.
  Interface() {
    engine::Screen::SetSize(100, 200);
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    camera = &engine.scene().CreateGameObject("camera").AddComponent<engine::Camera>();
    camera->isMain = true;
  }

  // Creates a child whose anchoredPosition is read from the parent's centre: an element straight
  // under the canvas at (50, 100) sits on the top right corner of the screen.
  GameObject& Element(const std::string& name, GameObject& parent, Vec2 size = {20, 20}) {
    GameObject& go = engine.scene().CreateGameObject(name, &parent.transform());
    go.AddComponent<engine::RectTransform>().sizeDelta = size;
    return go;
  }

  // Must be declared before canvas, whose initializer already creates an object in this engine's
  // scene. Members are built in the order of their declaration.
  engine::Engine engine;
  GameObject& canvas = engine.scene().CreateGameObject("canvas");
  engine::Camera* camera = nullptr;
};

}  // namespace

TEST_F(Interface, AlignsAnElementOverAWorldPointUnlessThePointIsBehindTheCamera) {
  GameObject& parent = Element("parent", canvas, {40, 40});
  auto* rect = Element("marker", parent).GetComponent<engine::RectTransform>();
  // Viewport coordinates run from 0 to 1 over the screen, so (0.5, 0.5) is its middle and (1, 1)
  // its top right corner. Both points lie 10 units in front of the camera.
  const Vec3 centre = camera->ViewportToWorldPoint({0.5f, 0.5f, 10});
  const Vec3 topRight = camera->ViewportToWorldPoint({1, 1, 10});

  UIUtils::AlignToWorldPosition(centre, rect);
  EXPECT_NEAR(rect->anchoredPosition.x, 0, 1e-3);
  EXPECT_NEAR(rect->anchoredPosition.y, 0, 1e-3);
  UIUtils::AlignToWorldPosition(topRight, rect);
  // Pixel (100, 200) less the centre (50, 100) gives (50, 100).
  EXPECT_NEAR(rect->anchoredPosition.x, 50, 1e-3);
  EXPECT_NEAR(rect->anchoredPosition.y, 100, 1e-3);

  const Vec3 camPos = camera->transform().position();
  // Mirrors centre through the camera, 10 units behind it on the same line of sight. A projection
  // that ignored the sign of the depth would move the marker to (0, 0), which the corner position
  // left from the step before makes visible.
  const Vec3 behind = camPos - (centre - camPos);
  UIUtils::AlignToWorldPosition(behind, rect);
  EXPECT_NEAR(rect->anchoredPosition.x, 50, 1e-3) << "left where it was";
  EXPECT_NEAR(rect->anchoredPosition.y, 100, 1e-3);

  // A parent away from the canvas centre: the element still lands on the point on screen.
  parent.GetComponent<engine::RectTransform>()->anchoredPosition = {10, -30};
  // The parent now sits 10 right of and 30 below the canvas centre, so the offset within it has to
  // make up for that. The check is made in screen pixels, where the parent's place drops out.
  UIUtils::AlignToWorldPosition(topRight, rect);
  const engine::Rect onScreen = rect->GetScreenRect();
  EXPECT_NEAR(onScreen.center().x, 100, 1e-3);
  EXPECT_NEAR(onScreen.center().y, 200, 1e-3);

  // A scaler doubling the layout: positions are in layout units, half the pixels.
  canvas.AddComponent<engine::CanvasScaler>().referenceResolution = {50, 100};
  // Back at the canvas centre, so that anchoredPosition can again be compared with the distance
  // from the middle of the screen.
  parent.GetComponent<engine::RectTransform>()->anchoredPosition = {0, 0};
  UIUtils::AlignToWorldPosition(topRight, rect);
  // The scale is 100 / 50 = 2 across and 200 / 100 = 2 up, so the 50 and 100 pixels from the
  // centre become 25 and 50 units. The screen rect, being in pixels, still centres on 100.
  EXPECT_NEAR(rect->anchoredPosition.x, 25, 1e-3);
  EXPECT_NEAR(rect->anchoredPosition.y, 50, 1e-3);
  EXPECT_NEAR(rect->GetScreenRect().center().x, 100, 1e-3);
}

TEST_F(Interface, AlignmentComponentsAlignBeforeTheFirstFrameAndFollowWhileAsked) {
  GameObject& target = engine.scene().CreateGameObject("target");
  target.transform().SetPosition(camera->ViewportToWorldPoint({0.5f, 0.5f, 10}));
  GameObject& follower = Element("follower", canvas);
  auto& follow = follower.AddComponent<UIAlignToWorldTarget>();
  follow.target = &target.transform();
  GameObject& fixed = Element("fixed", canvas);
  auto& once = fixed.AddComponent<UIAlignToWorldPosition>();
  // 0.75 of the width is pixel 75, which is 25 to the right of the centre.
  once.targetPosition = camera->ViewportToWorldPoint({0.75f, 0.5f, 10});
  engine.Step(0.02f);
  EXPECT_NEAR(follower.GetComponent<engine::RectTransform>()->anchoredPosition.x, 0, 1e-3);
  EXPECT_NEAR(fixed.GetComponent<engine::RectTransform>()->anchoredPosition.x, 25, 1e-3);

  // Moves the target to the right edge, 50 from the centre. The follower stays at 0 until
  // keepAligned is set, then catches up in the next step.
  target.transform().SetPosition(camera->ViewportToWorldPoint({1, 0.5f, 10}));
  engine.Step(0.02f);
  EXPECT_NEAR(follower.GetComponent<engine::RectTransform>()->anchoredPosition.x, 0, 1e-3) << "keepAligned off";
  follow.keepAligned = true;
  engine.Step(0.02f);
  EXPECT_NEAR(follower.GetComponent<engine::RectTransform>()->anchoredPosition.x, 50, 1e-3);
  engine.scene().DestroyImmediate(target);
  engine.Step(0.02f);  // a target that is gone leaves the element alone
  EXPECT_NEAR(follower.GetComponent<engine::RectTransform>()->anchoredPosition.x, 50, 1e-3);
}

TEST_F(Interface, AHoldButtonFiresOnceAfterItsDurationAndNotWhenReleasedEarlier) {
  // As large as the screen, so a press at its centre is sure to land on it.
  GameObject& go = Element("hold", canvas, {100, 200});
  go.AddComponent<UI::UITouchable>();
  auto& hold = go.AddComponent<UI::UIHoldButton>();
  hold.holdDuration = 1;
  int fired = 0;
  hold.onHold.AddListenerUnowned([&] { ++fired; });
  // Presses reach it through the event system, on an invisible touch surface.
  const Vec2 centre{50, 100};

  engine::EventSystem::PointerDown(0, centre);
  for (int i = 0; i < 9; ++i) engine.Step(0.1f);  // 0.9 s
  engine::EventSystem::PointerUp(0, centre);
  // Brings the time since the press to 1.4 s, past the duration. A count that went on after the
  // release would fire here.
  engine.Step(0.5f);
  EXPECT_EQ(fired, 0) << "released at 0.9 s";

  // The second press counts from zero: had the 0.9 s of the first been kept, the button would fire
  // within these ten steps.
  engine::EventSystem::PointerDown(0, centre);
  for (int i = 0; i < 10; ++i) engine.Step(0.1f);
  EXPECT_EQ(fired, 0) << "exactly the duration is not yet past it";
  engine.Step(0.1f);
  EXPECT_EQ(fired, 1);
  // Holds on for 3 s more, three times the duration, so a button that repeats would be caught.
  for (int i = 0; i < 30; ++i) engine.Step(0.1f);
  EXPECT_EQ(fired, 1) << "one press fires once";
  engine::EventSystem::PointerUp(0, centre);
}

TEST_F(Interface, TheOffPictureShowsExactlyWhileTheSwitchIsOff) {
  GameObject& go = Element("switch", canvas);
  // Kept inactive while it is put together, so that isOn and offGraphic are set before activation.
  go.SetActive(false);
  auto& toggle = go.AddComponent<engine::Toggle>();
  toggle.isOn = false;
  GameObject& off = Element("off", go);
  auto& picture = off.AddComponent<engine::Image>();
  auto& component = go.AddComponent<UIToggleOffGraphic>();
  // offGraphic is a scene setting: set it as a loader would; the switch is found on the object.
  SetField<engine::Ref<engine::Graphic>> setOff{"offGraphic", &picture};
  component.Fields(setOff);
  go.SetActive(true);
  // No change of the switch has happened yet, so the picture must be brought in line with isOn on
  // activation and not just on later changes.
  EXPECT_TRUE(off.activeSelf());
  toggle.SetIsOn(true);
  EXPECT_FALSE(off.activeSelf());
  toggle.SetIsOn(false);
  EXPECT_TRUE(off.activeSelf());
}

TEST_F(Interface, InvisibleSurfacesTakeTouchesAndDrawNothing) {
  GameObject& touchable = Element("touchable", canvas, {100, 100});
  touchable.AddComponent<UI::UITouchable>();
  GameObject& plain = Element("plain", canvas, {100, 100});
  plain.AddComponent<UINonDrawingGraphic>();
  std::vector<engine::RaycastResult> hits;
  // Both squares are centred on the 100 x 200 canvas and cover x 0 to 100 and y 50 to 150, so the
  // point is inside both. The later sibling lies on top and comes first in the hits.
  engine::EventSystem::RaycastAll({50, 100}, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject, &plain);
  EXPECT_EQ(hits[1].gameObject, &touchable);

  engine::UiDrawList list;
  engine::UiDrawContext context;
  // A rect with a real area, so an empty list cannot be put down to an element of no size.
  context.rect = {0, 0, 100, 100};
  touchable.GetComponent<UI::UITouchable>()->Populate(list, context);
  plain.GetComponent<UINonDrawingGraphic>()->Populate(list, context);
  EXPECT_TRUE(list.Empty());
  EXPECT_TRUE(list.vertices.empty());
}

TEST_F(Interface, AFlightAlreadyRunningIgnoresAnotherStart) {
  GameObject& target = Element("target", canvas);
  target.GetComponent<engine::RectTransform>()->anchoredPosition = {60, 0};
  GameObject& coin = Element("coin", canvas);
  // Inactive until its target and duration are set, because activation itself starts the flight.
  coin.SetActive(false);
  auto& move = coin.AddComponent<UI::UIMoveToTarget>();
  move.animDuration = 0.5f;
  move.target = target.GetComponent<engine::RectTransform>();
  int arrivals = 0;
  move.onMoveDone.Subscribe(coin, [&arrivals] { ++arrivals; });
  // As a pooled coin is handed out: activated (which starts it) and started in the same frame.
  coin.SetActive(true);
  move.StartMove();
  // 15 frames of 1/60 s are 0.25 s, half of animDuration.
  for (int frame = 0; frame < 15; ++frame) engine.Step(1.0f / 60);
  move.StartMove();  // halfway
  // One more second is twice the duration, long enough for a doubled or restarted flight to land
  // too. A second arrival would therefore show in the count.
  for (int frame = 0; frame < 60; ++frame) engine.Step(1.0f / 60);
  EXPECT_EQ(arrivals, 1) << "one flight, neither doubled nor restarted";
  EXPECT_NEAR(coin.GetComponent<engine::RectTransform>()->anchoredPosition.x, 60.0f, 1e-3f);
  // Once landed, a new start is a new flight.
  move.StartMove();
  for (int frame = 0; frame < 60; ++frame) engine.Step(1.0f / 60);
  EXPECT_EQ(arrivals, 2);
}
